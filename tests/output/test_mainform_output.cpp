// The main window's viewing and output commands as a user reaches them: buttons, menu
// items and the double click, under a real X server. With PELORIN_SHOT_DIR set, the
// viewers are also saved as screenshots there, to be looked at.

#include "browse/imagelistview.h"
#include "imaging/imageholders.h"
#include "mainformfixture.h"
#include "output/picform.h"
#include "output/printoptionsform.h"
#include "output/wmfform.h"
#include "pdftools.h"
#include "scripteduser.h"
#include "shell/appstate.h"
#include "shell/mainform.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace pelorin;

// Shares one main window, its two viewers and a folder of a.bmp (240 x 160) and b.wmf across the
// test slots, which run in order. The first slot closes the raster viewer so the second starts
// without it.
class TestMainFormOutput : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::ScriptedUser> mUser;
    std::unique_ptr<TMainForm> mForm;
    QTemporaryDir mDir;

    void shot(QWidget *window, const char *name)
    {
        const QString dir = qEnvironmentVariable("PELORIN_SHOT_DIR");
        if (dir.isEmpty())
            return;
        // Pending paints are handled first, or the grab could catch an unpainted window.
        QCoreApplication::processEvents(); // paint before the grab
        window->screen()->grabWindow(window->winId()).save(dir + QLatin1Char('/') + QLatin1String(name));
    }

private slots:
    void initTestCase()
    {
        // Settings are isolated before any form is created.
        test::isolateSettings();
        mUser = std::make_unique<test::ScriptedUser>();
        // The viewers are created before the main window, and deleted in cleanupTestCase together
        // with any options form a print created.
        PicForm = new TPicForm;
        WmfForm = new TWmfForm;
        QImage photo(240, 160, QImage::Format_RGB32);
        photo.fill(QColor(30, 90, 200));
        // A yellow block of 120 x 80 on blue, so the picture is not one flat colour.
        for (int y = 40; y < 120; ++y)
            for (int x = 60; x < 180; ++x)
                photo.setPixelColor(x, y, QColor(250, 200, 20));
        QVERIFY(photo.save(mDir.filePath(QStringLiteral("a.bmp")), "BMP"));
        QVERIFY(QFile::copy(test::corpusDir() + QStringLiteral("/wmf/dotnet-runtime-assets/telescope_01.wmf"),
                            mDir.filePath(QStringLiteral("b.wmf"))));
        mForm = std::make_unique<TMainForm>();
        mForm->show();
        // AllButton is clicked before the folder is entered; the count of 2 then checks that both
        // a.bmp and b.wmf are listed.
        mForm->AllButton->click();
        mForm->DirTree1DirChange(mDir.path() + QLatin1Char('/'));
        QCOMPARE(mForm->ListView1->count(), 2);
    }

    void cleanupTestCase()
    {
        // The main window goes first, before the forms it may still point to.
        mForm.reset();
        delete PicForm;
        delete WmfForm;
        delete PrintOptionsForm;
        PrintOptionsForm = nullptr;
        mUser.reset();
    }

    void viewByButtonMenuAndDoubleClick()
    {
        mForm->ListView1->setCurrentRow(0);
        mForm->ViewButton->click();
        QTRY_VERIFY(PicForm->isVisible());
        // The title gives 160 then 240 for the 240 x 160 picture.
        QCOMPARE(PicForm->windowTitle(), QStringLiteral("a.bmp 160 x 240"));
        QCOMPARE(mForm->statusText(1), QStringLiteral("Viewing Image a.bmp"));
        // On activation the window fits the image exactly, status bar and menu included.
        QTRY_COMPARE(PicForm->ScrollBox->viewport()->size(), QSize(240, 160));
        QVERIFY(PicForm->StatusBar1->isVisible());
        shot(PicForm, "raster-viewer.png");

        mForm->ListView1->setCurrentRow(1);
        mForm->View1->trigger();
        QTRY_VERIFY(WmfForm->isVisible());
        // Opening the metafile viewer hides the raster viewer, and the double click below does the
        // reverse.
        QVERIFY(!PicForm->isVisible());
        shot(WmfForm, "metafile-viewer.png");

        mForm->ListView1->setCurrentRow(0);
        // Emitting the signal with row 0 stands in for a real double click on the first item.
        emit mForm->ListView1->itemDoubleClicked(0);
        QTRY_VERIFY(PicForm->isVisible());
        QVERIFY(!WmfForm->isVisible());
        PicForm->Close1->trigger();
    }

    void clipboardAndPrintFromTheMenus()
    {
        mForm->ListView1->setCurrentRow(0);
        mForm->ToClipboard1->trigger();
        QCOMPARE(mForm->statusText(1), QStringLiteral("Image Copied To Clipboard"));
        QCOMPARE(QGuiApplication::clipboard()->image().size(), QSize(240, 160));

        const QString pdf = mDir.filePath(QStringLiteral("sheet.pdf"));
        // The path is captured by value, so the script does not depend on this test's locals after
        // it returns.
        mUser->printScript = [pdf](QPrinter &printer) { test::printToPdf(printer, pdf); };
        mUser->onDialog(QStringLiteral("PrintOptionsForm"), [](QDialog &dialog) {
            auto &form = static_cast<TPrintOptionsForm &>(dialog);
            form.HeaderEdit->setText(QStringLiteral("Holiday"));
            form.OkButton->click();
        });
        // The sheet lists every file by name, so both names must be among the PDF's words.
        mForm->PrintButton->click();
        QCOMPARE(mForm->statusText(1), QStringLiteral("Finished Printing Images"));
        const QStringList texts = test::pdfTexts(pdf);
        QVERIFY(texts.contains(QStringLiteral("a.bmp")) && texts.contains(QStringLiteral("b.wmf")));
        QVERIFY(mForm->isEnabled());

        // Printing the current image alone writes the same PDF again; its title then names a.bmp.
        mForm->Print2->trigger();
        QCOMPARE(mForm->statusText(1), QStringLiteral("Finished Printing"));
        QCOMPARE(test::pdfInfo(pdf, QStringLiteral("Title")), QStringLiteral("Pelorin a.bmp"));
        QVERIFY(mForm->ViewButton->isEnabled());
        // The busy state has ended: the stop lock is cleared and no error message was shown.
        QVERIFY(!appState().StopLocked);
        QVERIFY(mUser->shown.isEmpty());
    }
};

QTEST_MAIN(TestMainFormOutput)
#include "test_mainform_output.moc"
