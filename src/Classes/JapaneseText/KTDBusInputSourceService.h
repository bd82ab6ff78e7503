// Keyboard input sources of the desktop's input method framework, reached over
// D-Bus: the IBus daemon on its own bus, failing that fcitx5 on the session bus.
//
// Each engine (IBus) or input method (fcitx5) is one input source, named by the
// framework's own identifier ("mozc-jp", "xkb:jp::jpn", "keyboard-us"). Every
// call to the framework has a short time-out; a call that fails or times out
// makes the operation answer nothing, never hang.
#pragma once

#include "Classes/JapaneseText/KTInputSource.h"

#include <QString>
#include <QStringList>

#include <memory>

class KTDBusInputSourceService : public KTInputSourceService {
public:
    enum class Framework { None, IBus, Fcitx5 };

    struct Options {
        // D-Bus address of the IBus daemon's bus; null: IBUS_ADDRESS, else the
        // daemon's address file. Empty: do not try IBus.
        QString ibusAddress;
        // D-Bus address of the session bus, for fcitx5; null: the session
        // bus of the environment. Empty: do not try fcitx5.
        QString sessionAddress;
        // Time-out of each call to the framework, in milliseconds.
        int timeoutMs = 300;
        // After a call times out, the framework is left alone for this long
        // (milliseconds), so that a hung framework does not stall every
        // focus change by a time-out per call.
        int quietMs = 5000;
    };

    // Connects to the first framework that answers; framework() tells which.
    KTDBusInputSourceService();
    explicit KTDBusInputSourceService(const Options &options);
    ~KTDBusInputSourceService() override;
    KTDBusInputSourceService(const KTDBusInputSourceService &) = delete;
    KTDBusInputSourceService &operator=(const KTDBusInputSourceService &) = delete;

    Framework framework() const;
    bool isConnected() const { return framework() != Framework::None; }

    bool provides(Service service) const override;
    KTInputSourceRef copyCurrentKeyboardInputSource() override;
    KTInputSourceRef copyCurrentASCIICapableKeyboardInputSource() override;
    KTInputSourceRef copyInputSourceForLanguage(const QString &language) override;
    bool selectInputSource(const KTInputSourceRef &source) override;
    QVariant inputSourceProperty(const KTInputSourceRef &source, const QString &key) override;
    QList<KTInputSourceRef> createInputSourceList(const QVariantMap &filter, bool includeAllInstalled) override;

    // Where the IBus daemon's address is looked up: the IBUS_ADDRESS variable,
    // else the address file of this display. Null when neither is there.
    static QString ibusAddressFromEnvironment();
    // The address written in an IBus address file (its IBUS_ADDRESS= line);
    // null when the file cannot be read or holds none.
    static QString ibusAddressFromFile(const QString &path);
    // The address files the daemon may have written for a display, most
    // likely first: <configHome>/ibus/bus/<machineId>-<host>-<display number>.
    // display is an X display (":0.0", "host:1") and waylandDisplay a
    // Wayland socket name ("wayland-0"); either may be empty.
    static QStringList ibusAddressFiles(const QString &configHome, const QString &machineId,
                                        const QString &display, const QString &waylandDisplay);
    // The session bus address of the environment; null when there is none.
    static QString sessionBusAddressFromEnvironment();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
