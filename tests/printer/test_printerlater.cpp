// A printer installed while the program runs, on a private cupsd of its own that starts with
// no queue at all. Without that cupsd the cases skip and say why.
#include <cups/cups.h>
#include <pwd.h>
#include <unistd.h>

#include <QDialogButtonBox>
#include <QLabel>
#include <QPrintDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <algorithm>

#include "printer/printmap.h"
#include "cupsclient.h"
#include "printerfixture.h"

namespace mv::testing {
namespace {

// An empty result means the tests run. The fixture leaves its reason in a skip file, and a missing
// socket means it never ran.
QString SkipReason() {
    QFile f(QStringLiteral(CUPS_DIR) + "/skip");
    if (f.open(QIODevice::ReadOnly)) return QString::fromUtf8(f.readAll()).trimmed();
    if (!QFile::exists(QStringLiteral(CUPS_DIR) + "/socket")) return "the private cupsd fixture did not run";
    return {};
}

// Runs the line through sh and waits up to 60 s. A non-zero exit records a failure with the
// output, and the result is returned so callers can ASSERT on it.
bool Shell(const QString& line) {
    QProcess p;
    p.start("sh", {"-c", line});
    p.waitForFinished(60000);
    EXPECT_EQ(p.exitCode(), 0) << line.toStdString() << ": "
                               << (p.readAllStandardOutput() + p.readAllStandardError()).toStdString();
    return p.exitCode() == 0;
}

struct Job {
    int id;
    QString printer, title;
    ipp_jstate_t state;
};

std::vector<Job> Jobs() {
    cups_job_t* jobs = nullptr;
    // No destination and myjobs 0 ask for every user's jobs, and CUPS_WHICHJOBS_ALL includes
    // finished ones; the array is freed after copying.
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
    std::vector<Job> out;
    for (int i = 0; i < count; ++i)
        out.push_back({jobs[i].id, QString::fromUtf8(jobs[i].dest), QString::fromUtf8(jobs[i].title),
                       jobs[i].state});
    cupsFreeJobs(count, jobs);
    return out;
}

class PrinterLaterTest : public PrinterTest {
  protected:
    void SetUp() override {
        PrinterTest::SetUp();
        const QString reason = SkipReason();
        if (!reason.isEmpty()) GTEST_SKIP() << "CUPS printing: " << reason.toStdString();
        // This is checked before the next line deletes every queue the scheduler has.
        ASSERT_TRUE(OnFixtureScheduler()) << "not the fixture's scheduler: " << cupsServer();
        // No queue at start: every one the scheduler has goes.
        ASSERT_TRUE(Shell("for q in $(lpstat -e); do lpadmin -x \"$q\" || exit 1; done"));
        ASSERT_TRUE(Shell("test -z \"$(lpstat -e)\""));
    }
    void TearDown() override {
        // The queue is removed only when the fixture ran; "; true" keeps a missing queue from
        // counting as a failure.
        if (SkipReason().isEmpty()) Shell("lpadmin -x Later 2>/dev/null; true");
        PrinterTest::TearDown();
    }
};

// Started with no printer, then one is installed: "打印" and "打印机设置..." find it without
// a restart, the status panels name it, and the page keeps the list's pictures.
TEST_F(PrinterLaterTest, APrinterAddedWhileRunningPrints) {
    // Both orders run, each on a new form.
    for (const bool setupFirst : {false, true}) {
        SCOPED_TRACE(setupFirst ? "打印机设置... first" : "打印 first");
        // Each round starts with no queue, which also removes the previous round's Later.
        ASSERT_TRUE(Shell("lpadmin -x Later 2>/dev/null; test -z \"$(lpstat -e)\""));
        WriteBmp(Path("a.bmp"), 40, 30, 0xFF0000);
        WriteBmp(Path("b.bmp"), 30, 40, 0x0000FF);
        WriteList("Skin=0\r\nTemp=0\r\na.bmp\r\nb.bmp\r\n");
        const std::unique_ptr<PrinterDevice> device = CreateSystemPrinter();
        TFrmPrinterMain& f = Start({"OpenList.txt"}, device.get());
        ASSERT_FALSE(f.FHasPrinter);
        ASSERT_EQ(f.Pictures().size(), 2u);
        messages_.clear();
        f.FrmPrintMap->show();
        // With no queue, each button refuses once with the no-printer message.
        f.FrmPrintMap->TeBtn_PrintOk->click();
        f.FrmPrintMap->TeButton1->click();
        EXPECT_EQ(messages_, QStringList(2, QString::fromUtf8(TFrmPrinterMain::kNoPrinter)));

        // Adds an enabled queue with the cups-pdf backend and makes it the default.
        ASSERT_TRUE(Shell("lpadmin -p Later -v cups-pdf:/ -E -P " CUPS_DIR "/PDF.ppd && "
                          "lpadmin -d Later"));
        messages_.clear();
        if (setupFirst) {
            bool opened = false;
            // Clicks OK on the modal print dialog that TeButton1 opens; opened records that the
            // dialog appeared.
            QTimer::singleShot(0, qApp, [&opened] {
                auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
                if (!dialog) return;
                opened = true;
                dialog->findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly)
                    ->button(QDialogButtonBox::Ok)
                    ->click();
            });
            f.FrmPrintMap->TeButton1->click();
            EXPECT_TRUE(opened) << "the print dialog did not open";
        }
        const std::vector<Job> before = Jobs();
        f.FrmPrintMap->TeBtn_PrintOk->click();
        EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
        EXPECT_TRUE(f.FHasPrinter);
        EXPECT_EQ(f.TeSatBar_Panel1->text(), "当前打印机为：Later");
        EXPECT_EQ(f.TeSatBar_Panel2->text(), QString("打印分辨率为：%1dpi").arg(device->resolution()));
        EXPECT_EQ(f.Pictures().size(), 2u);
        const std::vector<Job> after = Jobs();
        // Exactly one job is added, and the new job has the highest id.
        ASSERT_EQ(after.size(), before.size() + 1);
        const Job job = *std::max_element(after.begin(), after.end(),
                                          [](const Job& a, const Job& b) { return a.id < b.id; });
        EXPECT_EQ(job.printer, "Later");
        EXPECT_EQ(job.title, TFrmPrinterMain::kJobTitle);
        // Done before the queue goes; what cups-pdf wrote goes with the test.
        for (int i = 0; i < 600; ++i) {
            const std::vector<Job> now = Jobs();
            if (std::all_of(now.begin(), now.end(), [](const Job& j) { return j.state >= IPP_JSTATE_CANCELED; }))
                break;
            QThread::msleep(100);
        }
        // cups-pdf writes into the home of the job's user, whatever HOME says.
        QFile::remove(QString::fromLocal8Bit(getpwuid(getuid())->pw_dir) +
                      QString("/PDF/%1-job_%2.pdf").arg(job.title).arg(job.id));
        // The form is dropped so the next round starts from a new form with no printer known.
        form_.reset();
    }
}

}  // namespace
}  // namespace mv::testing
