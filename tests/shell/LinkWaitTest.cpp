// While the frame's link waits for a reply, the windows keep painting through
// the frame's guarded pump; nothing the pump dispatches can use the link.
#include "instrument-link/FakeInstrument.h"
#include "instrument/link/CRs232.h"
#include "platform/Profile.h"
#include "shell/ShellFixture.h"

#include <QPaintEvent>
#include <QTest>
#include <QWidget>

#include <chrono>
#include <future>

using namespace ivra;
using ivra::test::ShellFrameTest;

namespace {

class PaintProbe final : public QWidget {
public:
    std::function<void()> onPaint;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (onPaint) {
            onPaint();
        }
    }
};

TEST_F(ShellFrameTest, WindowsPaintWhileTheLinkWaitsForAReply)
{
    test::FakePtyInstrument pty;
    std::promise<void> painted;
    std::shared_future<void> paintedDuringWait = painted.get_future().share();
    pty.setHandler([paintedDuringWait](const QByteArray& line) -> test::Answer {
        if (line != "SLOW?") {
            return {};
        }
        // The instrument answers only once a window has painted during the wait.
        const bool ok = paintedDuringWait.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        return {ok ? QByteArray("late\r\n") : QByteArray()};
    });

    CIvraApp app(setup());
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& f = *app.frame();
    f.profile().writeString(QStringLiteral("Config"), QStringLiteral("ComPath1"), pty.slavePath());
    f.Config.iface.Interface = 0;
    f.Config.iface.Port = 1;
    f.ApplyInterfaceSettings();
    f.Link.rs232().setReadTimeouts(5000, 1000);
    ASSERT_EQ(f.Link.Open(), 1);

    PaintProbe probe;
    probe.resize(40, 40);
    probe.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&probe));
    QCoreApplication::processEvents();

    bool paintedOnce = false;
    bool throughTheFramesPump = false;
    int otherSend = -1;
    probe.onPaint = [&] {
        if (paintedOnce) {
            return;
        }
        paintedOnce = true;
        throughTheFramesPump = f.isPumping();
        otherSend = f.Link.SendLine(QStringLiteral("OTHER?")); // the read still has the port
        painted.set_value();
    };
    bool timerRan = false;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &f, [&] { timerRan = true; });
    timer.start(1);

    probe.update();
    ASSERT_EQ(f.Link.SendLine(QStringLiteral("SLOW?")), 1);
    QString reply;
    ASSERT_EQ(f.Link.ReadLine(reply), 1);
    EXPECT_EQ(reply, QStringLiteral("late"));
    EXPECT_TRUE(throughTheFramesPump);
    EXPECT_EQ(otherSend, 0);
    EXPECT_FALSE(timerRan); // no timer's work runs inside the wait
    EXPECT_FALSE(f.isPumping());
    f.Link.Close();
    EXPECT_EQ(pty.lines(), QList<QByteArray>{"SLOW?\n"});
    EXPECT_TRUE(m_notes.texts().isEmpty()) << m_notes.texts().join(u'|').toStdString();

    // The timer runs once the wait is over.
    QTRY_VERIFY(timerRan);
    probe.onPaint = nullptr;
    shutDown(app);
}

} // namespace
