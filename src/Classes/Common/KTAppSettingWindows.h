// The settings window as the application keeps it: made on first request,
// kept until its window closes, then dropped after the closing event.
#pragma once

#include <QPointer>

#include <functional>

class KTAppDelegate;
class KTCMSettingWindowController;

class KTAppSettingWindows {
public:
    // The controller is a child of the delegate and looks postal codes up in its service.
    explicit KTAppSettingWindows(KTAppDelegate &app) : m_app(app) {}

    KTCMSettingWindowController *settingWindowController();
    bool hasSettingWindowController() const;
    // Shows the window once the fonts it lists are in place (at once when
    // they are), and then hands its controller to `shown`.
    void showSettingWindow(std::function<void(KTCMSettingWindowController *)> shown = {});
    // Drops the settings window controller after the current event.
    void removeSettingWindowController();

private:
    KTAppDelegate &m_app;
    QPointer<KTCMSettingWindowController> m_settingWindowController;
};
