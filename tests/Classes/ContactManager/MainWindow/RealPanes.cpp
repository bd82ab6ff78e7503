// The window tests run with the panes the program gives the window: the
// contact list registers its pane factory before the first test, as the
// program's start does.
#include "Classes/ContactManager/ContactList/KTCMContactListPaneRegistration.h"

#include <gtest/gtest.h>

namespace {

class RealPanes : public ::testing::Environment {
public:
    void SetUp() override { registerContactListPane(); }
};

const ::testing::Environment *const g_realPanes = ::testing::AddGlobalTestEnvironment(new RealPanes);

} // namespace
