// The flags that steer a design document's saving, closing and reverting:
// whether it is the usual design, how it was opened (from a template, after
// a migration) and which operation is under way. The document owns one
// (KTDEDocument::flags()).
#pragma once

class KTDEDocumentFlags {
public:
    // The design is the one new designs of its kind start from.
    bool isUsuallyUsedDesignFile() const { return m_isUsuallyUsedDesignFile; }
    void setIsUsuallyUsedDesignFile(bool on) { m_isUsuallyUsedDesignFile = on; }
    // The stored window frame is not used (a new design, a template).
    bool shouldDiscardWindowPosition() const { return m_shouldDiscardWindowPosition; }
    void setShouldDiscardWindowPosition(bool on) { m_shouldDiscardWindowPosition = on; }
    // The design was read from an older file format.
    bool isMigrationDone() const { return m_isMigrationDone; }
    void setIsMigrationDone(bool on) { m_isMigrationDone = on; }
    bool ignoresSaveDocumentAction() const { return m_ignoresSaveDocumentAction; }
    void setIgnoresSaveDocumentAction(bool on) { m_ignoresSaveDocumentAction = on; }
    bool inDuplicate() const { return m_inDuplicate; }
    void setInDuplicate(bool on) { m_inDuplicate = on; }
    // The window's close question is open.
    bool isClosing() const { return m_isClosing; }
    void setIsClosing(bool on) { m_isClosing = on; }
    bool isInRevert() const { return m_isInRevert; }
    void setIsInRevert(bool on) { m_isInRevert = on; }
    // Made from a template and not yet saved under a name of its own.
    bool isNewDesign() const { return m_isNewDesign; }
    void setIsNewDesign(bool on) { m_isNewDesign = on; }

private:
    bool m_isUsuallyUsedDesignFile = false;
    bool m_shouldDiscardWindowPosition = true;
    bool m_isMigrationDone = false;
    bool m_ignoresSaveDocumentAction = false;
    bool m_inDuplicate = false;
    bool m_isClosing = false;
    bool m_isInRevert = false;
    bool m_isNewDesign = false;
};
