// Helpers for the window tests: a working folder of their own and answers to modal windows.
#pragma once

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <memory>

#include "app/Forms.h"
#include "ui/Program.h"
#include "ui/Translations.h"

namespace guitest {

// The windows under test speak Russian throughout, as in the game: Qt's own catalogue is loaded
// as soon as the test's application object exists, before any window is made.
inline void LoadTranslationsAtStart() { ui::LoadQtTranslations(); }
Q_COREAPP_STARTUP_FUNCTION(LoadTranslationsAtStart)

// A fresh working folder for one test, made current; the settings file and the guide are put
// in unless the test wants them missing. The previous folder is made current again at the end.
class WorkFolder {
public:
    explicit WorkFolder(const QByteArray& settings = "I61", bool guide = true)
        : previous(QDir::currentPath()) {
        QDir::setCurrent(dir.path());
        if (!settings.isNull()) Write("tarnova.ini", settings);
        if (guide) QFile::copy(QStringLiteral(TARNOVA_GUIDE), dir.filePath("tarnova.txt"));
    }
    ~WorkFolder() { QDir::setCurrent(previous); }

    QString path() const { return dir.path(); }
    QString file(const QString& name) const { return dir.filePath(name); }
    void Write(const QString& name, const QByteArray& bytes) const {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    }
    QByteArray Read(const QString& name) const {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QTemporaryDir dir;
    QString previous;
};

// A limit on the size of the files this process writes, for the time it lives. Past the limit a
// write fails with EFBIG, as SIGXFSZ is ignored (the game ignores it too).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &saved);
        rlimit limited = saved;
        limited.rlim_cur = bytes;
        ok = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &saved); }
    bool ok = false;

private:
    rlimit saved{};
};

// Things a careless or hostile user can put in place of one of the game's files.
enum class Obstacle {
    Folder,        // a folder of that name
    Fifo,          // a named pipe that nobody writes: opening it for reading would wait forever
    NullDevice,    // a link to /dev/null
    ZeroDevice,    // a link to /dev/zero: endless bytes
    RandomDevice,  // a link to /dev/urandom
    FullDevice,    // a link to /dev/full: every write fails
    DanglingLink,  // a link to a file that does not exist
    Socket,        // a Unix socket
};

// The device an obstacle links to, or null.
inline const char* DeviceOf(Obstacle o) {
    switch (o) {
    case Obstacle::NullDevice: return "/dev/null";
    case Obstacle::ZeroDevice: return "/dev/zero";
    case Obstacle::RandomDevice: return "/dev/urandom";
    case Obstacle::FullDevice: return "/dev/full";
    default: return nullptr;
    }
}

// Whether the obstacle can be made here. Some containers lack devices in /dev; a link to one that
// is missing would be a dangling link, and a write through it would put a file into /dev.
inline bool DeviceAvailable(Obstacle o) {
    struct stat st {};
    return !DeviceOf(o) || (::stat(DeviceOf(o), &st) == 0 && S_ISCHR(st.st_mode));
}

// Puts `o` in place of `name` in `folder`; false if it could not be made.
inline bool PlaceObstacle(const WorkFolder& folder, const QString& name, Obstacle o) {
    const QString path = folder.file(name);
    QFile::remove(path);
    const QByteArray native = QFile::encodeName(path);
    if (DeviceOf(o)) return DeviceAvailable(o) && QFile::link(QString::fromLatin1(DeviceOf(o)), path);
    switch (o) {
    case Obstacle::Folder: return QDir(folder.path()).mkdir(name);
    case Obstacle::Fifo: return ::mkfifo(native.constData(), 0644) == 0;
    case Obstacle::DanglingLink: return QFile::link(folder.file("nowhere/" + name), path);
    default: break;
    case Obstacle::Socket: {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        if (fd < 0 || size_t(native.size()) >= sizeof addr.sun_path) return false;
        std::memcpy(addr.sun_path, native.constData(), size_t(native.size()));
        const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        ::close(fd);  // the socket file stays, with nobody listening
        return bound;
    }
    }
    return false;
}

// Every kind of thing in the file's place, for the rows of a table.
inline void AddObstacleRows() {
    QTest::addColumn<int>("obstacle");
    QTest::newRow("folder") << int(Obstacle::Folder);
    QTest::newRow("named pipe") << int(Obstacle::Fifo);
    QTest::newRow("link to /dev/null") << int(Obstacle::NullDevice);
    QTest::newRow("link to /dev/zero") << int(Obstacle::ZeroDevice);
    QTest::newRow("link to /dev/urandom") << int(Obstacle::RandomDevice);
    QTest::newRow("link to /dev/full") << int(Obstacle::FullDevice);
    QTest::newRow("dangling link") << int(Obstacle::DanglingLink);
    QTest::newRow("socket") << int(Obstacle::Socket);
}

// Places an obstacle in a test, or skips the test where this machine lacks its device.
#define PLACE_OBSTACLE(folder, name, o)                                                  \
    do {                                                                                \
        if (!guitest::DeviceAvailable(o)) QSKIP("this machine has no such device in /dev"); \
        QVERIFY(guitest::PlaceObstacle(folder, name, o));                                \
    } while (false)

// What stands at a path now, without following a link: its kind, and a regular file's bytes.
inline QString Describe(const QString& path) {
    struct stat st {};
    const QByteArray native = QFile::encodeName(path);
    if (::lstat(native.constData(), &st) != 0) return QStringLiteral("nothing");
    if (S_ISLNK(st.st_mode)) return QStringLiteral("link to ") + QFile::symLinkTarget(path);
    if (S_ISDIR(st.st_mode)) return QStringLiteral("folder");
    if (S_ISFIFO(st.st_mode)) return QStringLiteral("fifo");
    if (S_ISSOCK(st.st_mode)) return QStringLiteral("socket");
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("unreadable file");
    return QStringLiteral("file ") + QString::fromLatin1(f.readAll().toHex());
}

// The names in a folder, hidden ones included: a failed write must leave no temporary file.
inline QStringList FolderEntries(const QString& path) {
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                QDir::Name);
}

// The modal window on top now, other than `except`.
inline QWidget* CurrentModal(QWidget* except = nullptr) {
    QWidget* w = QApplication::activeModalWidget();
    return w && w != except && w->isVisible() ? w : nullptr;
}

// The answers still waiting for a modal window; a test's cleanup cancels them, so that an answer
// meant for a window that never came cannot act on a later test's window.
inline QList<QPointer<QTimer>>& PendingAnswers() {
    static QList<QPointer<QTimer>> pending;
    return pending;
}

inline void CancelPendingModals() {
    for (const QPointer<QTimer>& t : PendingAnswers())
        if (t) {
            t->stop();
            t->deleteLater();
        }
    PendingAnswers().clear();
}

// Runs `action` on the next modal window that appears (polling from the event loop, so it also
// works inside the nested loop of exec()). Returns a flag that tells whether it ran.
inline std::shared_ptr<bool> OnNextModal(std::function<void(QWidget*)> action,
                                         QWidget* except = nullptr, int timeoutMs = 5000) {
    auto done = std::make_shared<bool>(false);
    auto* timer = new QTimer;
    auto elapsed = std::make_shared<int>(0);
    QPointer<QWidget> skip(except);
    QObject::connect(timer, &QTimer::timeout, [=] {
        *elapsed += 10;
        QWidget* w = CurrentModal(skip.data());
        if (w) {
            timer->stop();
            timer->deleteLater();
            *done = true;
            action(w);
        } else if (*elapsed > timeoutMs) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(10);
    PendingAnswers() << QPointer<QTimer>(timer);
    return done;
}

// Answers each modal window once, as it opens (polling from the event loop, so that it also works
// inside the nested loop of exec()); a subclass says how.
class ModalAnswerer : public QObject {
public:
    ModalAnswerer() {
        connect(&timer, &QTimer::timeout, this, [this] { Poll(); });
        timer.start(2);
    }

protected:
    virtual void Answer(QWidget* w) = 0;

private:
    void Poll() {
        QWidget* w = CurrentModal();
        if (!w || w == handled) return;
        handled = w;
        Answer(w);
        QTimer::singleShot(0, this, [this] { handled = nullptr; });
    }

    QTimer timer;
    QWidget* handled = nullptr;
};

// The text and caption of a message box.
struct SeenBox {
    QString text;
    QString caption;
};

// Reads the next message box into `seen` and closes it with Enter.
inline std::shared_ptr<bool> ReadBox(SeenBox& seen) {
    return OnNextModal([&seen](QWidget* box) {
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("text"))) seen.text = label->text();
        seen.caption = box->windowTitle();
        QTest::keyClick(box, Qt::Key_Return);
    });
}

// Makes a window the active one, as a click on it would.
inline bool Activate(QWidget* w) {
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}

// Presses a key on the window that has the focus inside `w`.
inline void Key(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* target = w->focusWidget() ? w->focusWidget() : w;
    QTest::keyClick(target, key, mods);
}

// Top-level windows that are visible now.
inline QWidgetList VisibleTopLevels() {
    QWidgetList list;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) list << w;
    return list;
}

// Ends a test of the game's windows: the answers still waiting are cancelled and the windows
// destroyed. True when no top-level window is left on the screen.
inline bool CloseForms() {
    CancelPendingModals();
    DestroyForms();
    return VisibleTopLevels().isEmpty();
}

}  // namespace guitest
