// SPDX-License-Identifier: MIT
// The agent and its companion launcher as processes: one agent per user, a
// second /B that says so, /B --quit, a crashed agent's lock, and bgstart
// starting the glyphveil beside it. The agent runs on the offscreen platform
// here; the desktop-labelled test drives it on a real X server.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

namespace {

const QString kGlyphveil = QStringLiteral(GLYPHVEIL_BINARY_DIR "/app/glyphveil");
const QString kBgStart = QStringLiteral(GLYPHVEIL_BINARY_DIR "/app/bgstart");

template <typename Check>
bool WaitFor(Check check, int ms = 15000) {
    QDeadlineTimer deadline(ms);
    while (!check()) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(50);
    }
    return true;
}

class AgentProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir(dir.path()).mkpath("config"));
        ASSERT_TRUE(QDir(dir.path()).mkpath("run"));
        QFile::setPermissions(dir.filePath("run"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) env.remove(name);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
        env.insert("XDG_RUNTIME_DIR", dir.filePath("run"));
        // Under the sanitizer build the windowed agent ends with the font
        // and platform libraries' caches still held; leaks of our own code
        // are the unit tests' business.
        env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") +
                                       (env.contains("ASAN_OPTIONS") ? ":" : "") +
                                       "detect_leaks=0");
    }
    void TearDown() override {
        if (agent.state() != QProcess::NotRunning) {
            agent.kill();
            agent.waitForFinished(5000);
        }
    }

    void StartAgent() {
        agent.setProcessEnvironment(env);
        agent.start(kGlyphveil, {"/B"});
        ASSERT_TRUE(agent.waitForStarted(10000));
        // Ready once its lock names it and its socket is there (a killed
        // agent's socket file may still lie about).
        const QByteArray pid = QByteArray::number(agent.processId());
        ASSERT_TRUE(WaitFor([&] {
            QFile lock(dir.filePath("run/Tessaron.FrmAgent.lock"));
            return lock.open(QIODevice::ReadOnly) && lock.readLine().trimmed() == pid &&
                   QFileInfo::exists(dir.filePath("run/Tessaron.FrmAgent"));
        })) << agent.readAllStandardError().toStdString();
        QThread::msleep(100);
    }

    struct Result {
        int exitCode;
        QByteArray err;
    };
    Result Run(const QStringList& args, bool noDisplayAtAll = false) {
        QProcess p;
        QProcessEnvironment runEnv = env;
        // As over ssh or from a logout script: no platform named either.
        if (noDisplayAtAll) runEnv.remove("QT_QPA_PLATFORM");
        p.setProcessEnvironment(runEnv);
        p.start(kGlyphveil, args);
        EXPECT_TRUE(p.waitForFinished(15000));
        return {p.exitCode(), p.readAllStandardError()};
    }

    QByteArray Settings() {
        QFile f(dir.filePath("config/glyphveil/glyphveil.ini"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    QProcessEnvironment env;
    QProcess agent;
};

TEST_F(AgentProcessTest, SecondAgentSaysSoAndQuitEndsTheFirstWhichSavesItsSettings) {
    StartAgent();
    const Result second = Run({"/B"});
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_TRUE(second.err.contains("already running")) << second.err.toStdString();
    EXPECT_EQ(agent.state(), QProcess::Running);

    const Result quit = Run({"/B", "--quit"}, true);
    EXPECT_EQ(quit.exitCode, 0) << quit.err.toStdString();
    ASSERT_TRUE(agent.waitForFinished(15000));
    EXPECT_EQ(agent.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(agent.exitCode(), 0);
    // Offscreen has no notification area: said once, and the agent ran on.
    EXPECT_EQ(agent.readAllStandardError().count("no notification area"), 1);
    const QByteArray ini = Settings();
    EXPECT_TRUE(ini.contains("[Setting.Agent]")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("Enabled=True"));
    EXPECT_TRUE(ini.contains("AutoConvert=False"));

    const Result none = Run({"/B", "--quit"}, true);
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.err.contains("no clipboard agent is running"));
}

TEST_F(AgentProcessTest, TheSessionsTerminateSignalEndsTheAgentAsQuitDoes) {
    StartAgent();
    agent.terminate();  // SIGTERM, as at log-off
    ASSERT_TRUE(agent.waitForFinished(15000));
    EXPECT_EQ(agent.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(agent.exitCode(), 0);
    EXPECT_TRUE(Settings().contains("Enabled=True"));
}

TEST_F(AgentProcessTest, AnAgentKilledHardLeavesNoLockThatBlocksTheNext) {
    StartAgent();
    ::kill(static_cast<pid_t>(agent.processId()), SIGKILL);
    ASSERT_TRUE(agent.waitForFinished(5000));
    StartAgent();
    EXPECT_EQ(agent.state(), QProcess::Running);
    EXPECT_EQ(Run({"/B", "--quit"}).exitCode, 0);
    EXPECT_TRUE(agent.waitForFinished(15000));
}

TEST_F(AgentProcessTest, BgStartStartsTheGlyphveilBesideItWithTheAgentSwitch) {
    // A stand-in glyphveil that notes how it was started.
    ASSERT_TRUE(QDir(dir.path()).mkpath("bin dir"));
    const QString folder = dir.filePath("bin dir");
    ASSERT_TRUE(QFile::copy(kBgStart, folder + "/bgstart"));
    QFile fake(folder + "/glyphveil");
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write(
        "#!/bin/sh\nprintf '%s|%s' \"$*\" \"$PWD\" > \"$0.ran.tmp\" && mv \"$0.ran.tmp\" "
        "\"$0.ran\"\n");
    fake.close();
    fake.setPermissions(fake.permissions() | QFile::ExeOwner);

    QProcess bgstart;
    bgstart.setWorkingDirectory(dir.path());
    bgstart.start(folder + "/bgstart", {});
    ASSERT_TRUE(bgstart.waitForFinished(10000));
    EXPECT_EQ(bgstart.exitCode(), 0) << bgstart.readAllStandardError().toStdString();
    ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(folder + "/glyphveil.ran"); }));
    QFile ran(folder + "/glyphveil.ran");
    ASSERT_TRUE(ran.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(ran.readAll()), "/B|" + folder);

    // Without a glyphveil beside it: a clear line and a failure status.
    QFile::remove(folder + "/glyphveil");
    bgstart.start(folder + "/bgstart", {});
    ASSERT_TRUE(bgstart.waitForFinished(10000));
    EXPECT_EQ(bgstart.exitCode(), 1);
    EXPECT_TRUE(bgstart.readAllStandardError().startsWith("bgstart: cannot start "));
}

// An X server that takes the connection and never says a word: its port
// listens, nobody accepts. The display number found free is in display.
class SilentXServer {
public:
    SilentXServer() {
        for (int number = 150; number < 250 && fd_ < 0; ++number) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<uint16_t>(6000 + number));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                ::listen(fd, 4) == 0) {
                fd_ = fd;
                display = QStringLiteral("127.0.0.1:%1").arg(number);
            } else {
                ::close(fd);
            }
        }
    }
    ~SilentXServer() {
        if (fd_ >= 0) ::close(fd_);
    }
    QString display;

private:
    int fd_ = -1;
};

// A Wayland display whose socket is gone and an X server that doesn't
// answer: the agent and the windows say so in one line and end with 2,
// where the toolkit would abort.
TEST_F(AgentProcessTest, NoDisplayThatOpensGivesOneLineAndExitTwo) {
    SilentXServer silent;
    ASSERT_FALSE(silent.display.isEmpty());
    env.remove("QT_QPA_PLATFORM");
    env.insert("WAYLAND_DISPLAY", dir.filePath("run/no-such-wayland-socket"));
    env.insert("DISPLAY", silent.display);
    for (const QStringList& args : {QStringList{"/B"}, QStringList{}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const Result r = Run(args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.startsWith("glyphveil: cannot open a display: ")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(silent.display.toUtf8())) << r.err.toStdString();
    }
}

}  // namespace
