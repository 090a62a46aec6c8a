#include "output/fontform.h"
#include "pdftools.h"
#include "scripteduser.h"

#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace pelorin;

class TestFontForm : public QObject
{
    Q_OBJECT

private slots:
    void sortsWithoutRegardToCase()
    {
        QCOMPARE(TFontForm::sortedFamilies({QStringLiteral("beta"), QStringLiteral("Alpha"), QStringLiteral("alpine"),
                                            QStringLiteral("Zed"), QStringLiteral("Beta Two")}),
                 (QStringList{QStringLiteral("Alpha"), QStringLiteral("alpine"), QStringLiteral("beta"),
                              QStringLiteral("Beta Two"), QStringLiteral("Zed")}));
    }

    void listsEveryFamilyInItsOwnHeight()
    {
        test::ScriptedUser user;
        TFontForm form;
        form.show();
        const QStringList families = QFontDatabase::families();
        QCOMPARE(form.ListBox1->count(), families.size());
        QVERIFY(form.ListBox1->count() > 0);
        QCOMPARE(form.ListBox1->item(0)->text(), TFontForm::sortedFamilies(families).first());
        // Each item is as high as the letter "A" in its own face at the list's size, plus 5.
        for (int i = 0; i < form.ListBox1->count(); ++i) {
            const QString family = form.ListBox1->item(i)->text();
            QFont font = form.ListBox1->font();
            font.setFamilies({family});
            QCOMPARE(form.ListBox1->visualItemRect(form.ListBox1->item(i)).height(), QFontMetrics(font).height() + 5);
        }
        // Clicking a font shows its name under the list.
        form.ListBox1->setCurrentRow(form.ListBox1->count() - 1);
        form.ListBox1Click();
        QCOMPARE(form.FontLabel->text(), form.ListBox1->item(form.ListBox1->count() - 1)->text());
        // Ctrl+C on the pop-up item closes the window.
        QCOMPARE(form.CloseWindow1->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
        form.CloseWindow1->trigger();
        QVERIFY(!form.isVisible());
    }

    void specimenSheet_data()
    {
        QTest::addColumn<double>("widthInches");
        QTest::addColumn<int>("perLine");
        QTest::newRow("wide page: two a line") << 8.0 << 2;
        QTest::newRow("page of 2000 pixels: one a line") << 2000.0 / 600 << 1;
    }
    void specimenSheet()
    {
        QFETCH(double, widthInches);
        QFETCH(int, perLine);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("fonts.pdf"));
        test::ScriptedUser user;
        user.printScript = [&](QPrinter &printer) {
            test::printToPdf(printer, pdf);
            printer.setPageSize(QPageSize(QSizeF(widthInches, 11), QPageSize::Inch));
        };
        TFontForm form;
        form.show();
        // Three fonts with short one-word names, so that each prints as one word clear of
        // the next column (a longer name runs into its sample, as the fixed columns have it).
        form.ListBox1->clear();
        form.ListBox1->addItems({QStringLiteral("Sans"), QStringLiteral("Serif"), QStringLiteral("Mono")});
        form.PrintButtonClick();
        QCOMPARE(test::pdfInfo(pdf, QStringLiteral("Title")), QStringLiteral("Pelorin Fonts"));
        const auto words = test::pdfWords(pdf);
        // Each name in the system face and in its own.
        QVERIFY2(words.size() == 6, qPrintable(test::pdfTexts(pdf).join(QLatin1Char('|'))));
        // Name at x 0, sample at 500, the second font of a line at 1000 and 1500.
        // Positions line by line, left to right, rounded to the 100 pixels the columns keep.
        QList<std::pair<int, int>> placed;
        for (const auto &w : words)
            placed.append({int(qRound(w.box.top() / 10.0)), int(qRound(w.box.left() / 100.0) * 100)});
        std::sort(placed.begin(), placed.end());
        QList<int> xs;
        for (const auto &p : placed)
            xs << p.second;
        const QList<int> expected =
            perLine == 2 ? QList<int>{0, 500, 1000, 1500, 0, 500} : QList<int>{0, 500, 0, 500, 0, 500};
        QCOMPARE(xs, expected);
    }
};

QTEST_MAIN(TestFontForm)
#include "test_fontform.moc"
