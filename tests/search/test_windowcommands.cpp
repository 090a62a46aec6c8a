// The shared file and image commands as the search and file list windows run them: the
// real windows, filled by a real search of a small tree and by entries of the file list,
// driven through their own menu items and buttons.

#include "../output/pdftools.h"
#include "convert/convertform.h"
#include "convert/radiogroup.h"
#include "filelist/filelistform.h"
#include "fileops/copyform.h"
#include "fileops/propertyform.h"
#include "mainformfixture.h"
#include "output/sharedprinter.h"
#include "platform/workdir.h"
#include "scripteduser.h"
#include "search/hitlistview.h"
#include "search/searchform.h"
#include "shell/appstate.h"
#include "shell/mainform.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace pelorin;

namespace {

QString L(const char *text)
{
    return QString::fromUtf8(text);
}

void makeImage(const QString &path, Qt::GlobalColor colour)
{
    QDir().mkpath(QFileInfo(path).path());
    QImage image(16, 12, QImage::Format_RGB32);
    image.fill(colour);
    QVERIFY(image.save(path, "BMP"));
}

QStringList fileNames(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

class TestWindowCommands : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::ScriptedUser> mUser;
    std::unique_ptr<TMainForm> mMain;
    std::unique_ptr<TSearchForm> mSearch;
    std::unique_ptr<TFileListForm> mList;
    std::unique_ptr<QTemporaryDir> mDir;
    QString mRoot; // with a trailing slash
    QString mStart;

    // The tree every test starts from: two images in the root, one in a sub-directory.
    QString one() const { return mRoot + L("one.bmp"); }
    QString two() const { return mRoot + L("sub/two.bmp"); }
    QString three() const { return mRoot + L("three.bmp"); }

    // Window 0 is the search window with the hits of an "All Files" search of the tree,
    // window 1 the file list with the same files as entries.
    ListWindow *window(int which)
    {
        if (which == 0) {
            mSearch->PathEdit->setText(mRoot);
            mSearch->FileTypeComboBox->setCurrentIndex(0);
            mSearch->StartButtonClick();
            return mSearch.get();
        }
        for (const QString &path : {one(), two(), three()})
            mList->addEntry(path, L("1K"), L("date"));
        return mList.get();
    }

    static QStringList captions(const ListWindow &form)
    {
        QStringList list;
        for (int row = 0; row < form.ListView1->count(); ++row)
            list << form.ListView1->caption(row);
        list.sort();
        return list;
    }

    static void select(ListWindow &form, const QStringList &paths)
    {
        form.ListView1->clearSelection();
        for (const QString &path : paths) {
            const int row = form.ListView1->rowOfCaption(path);
            QVERIFY2(row >= 0, qPrintable(path));
            form.ListView1->topLevelItem(row)->setSelected(true);
        }
    }

    static void trigger(ListWindow &form, const QString &action)
    {
        auto *item = form.findChild<QAction *>(action);
        QVERIFY2(item, qPrintable(action));
        item->trigger();
    }

    void addWindowRows(const char *search, const char *fileList)
    {
        QTest::newRow("search") << 0 << L(search);
        QTest::newRow("file list") << 1 << L(fileList);
    }

private slots:
    void initTestCase()
    {
        mStart = workingDirectory();
        if (!CopyForm)
            CopyForm = new TCopyForm;
        if (!PropertyForm)
            PropertyForm = new TPropertyForm;
        if (!ConvertForm)
            ConvertForm = new TConvertForm;
    }

    void cleanupTestCase()
    {
        delete CopyForm;
        CopyForm = nullptr;
        delete PropertyForm;
        PropertyForm = nullptr;
        delete ConvertForm;
        ConvertForm = nullptr;
    }

    void init()
    {
        test::isolateSettings();
        mDir = std::make_unique<QTemporaryDir>();
        mRoot = mDir->path() + L("/tree/");
        makeImage(one(), Qt::red);
        makeImage(two(), Qt::green);
        makeImage(three(), Qt::blue);
        qputenv("XDG_DATA_HOME", QFile::encodeName(mDir->filePath(L("data"))));
        appState() = AppState{};
        setWorkingDirectory(mStart);
        mUser = std::make_unique<test::ScriptedUser>();
        mMain = std::make_unique<TMainForm>();
        mSearch = std::make_unique<TSearchForm>();
        mList = std::make_unique<TFileListForm>();
        MainForm = mMain.get();
        SearchForm = mSearch.get();
        FileListForm = mList.get();
    }

    void cleanup()
    {
        MainForm = nullptr;
        SearchForm = nullptr;
        FileListForm = nullptr;
        mList.reset();
        mSearch.reset();
        mMain.reset();
        mUser.reset();
        setWorkingDirectory(mStart);
        mDir.reset();
    }

    // The main window's Recycle Files is its own: both windows delete for good.
    void deleteNeverGoesToTheTrash_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("action");
        addWindowRows("Delete1", "Delete2");
    }
    void deleteNeverGoesToTheTrash()
    {
        QFETCH(int, which);
        QFETCH(QString, action);
        mMain->RecycleFiles1->setChecked(true);
        ListWindow &form = *window(which);
        select(form, {one(), two()});
        trigger(form, action);
        QCOMPARE(mUser->texts(), QStringList{L("Confirm File Delete")});
        QVERIFY(!QFile::exists(one()));
        QVERIFY(!QFile::exists(two()));
        QVERIFY(QFile::exists(three()));
        QCOMPARE(captions(form), QStringList{three()});
        QCOMPARE(fileNames(mDir->filePath(L("data/Trash/files"))), QStringList{});
        QCOMPARE(form.message(), L("Finished"));
    }

    // The target field starts empty whatever Remember Path says; a missing target is
    // offered for creation in the windows' words; moved entries leave the list.
    void copyAndMove_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("move");
        QTest::newRow("search copy") << 0 << L("Copy1") << false;
        QTest::newRow("search move") << 0 << L("Move2") << true;
        QTest::newRow("file list copy") << 1 << L("Copy2") << false;
        QTest::newRow("file list move") << 1 << L("Move1") << true;
    }
    void copyAndMove()
    {
        QFETCH(int, which);
        QFETCH(QString, action);
        QFETCH(bool, move);
        ListWindow &form = *window(which);
        const QString target = mDir->filePath(L("out/new"));
        QStringList shown;
        mUser->onDialog(L("CopyForm"), [&](QDialog &) {
            shown << CopyForm->Edit1->text();
            CopyForm->Edit1->setText(target);
            CopyForm->OkButton->click();
        });
        CopyForm->CheckBox1->setChecked(true);
        CopyForm->Edit1->setText(L("remembered"));
        select(form, {two()});
        trigger(form, action);
        QCOMPARE(mUser->texts(), QStringList{L("Path Does Not Exist ") + target + L(" Create ?")});
        QCOMPARE(fileNames(target), QStringList{L("two.bmp")});
        QCOMPARE(QFile::exists(two()), !move);
        QCOMPARE(captions(form).contains(two()), !move);
        QCOMPARE(form.message(), L("Operation Completed"));

        // Once more, with Remember Path still on: the field is empty again.
        select(form, {one()});
        trigger(form, action);
        QCOMPARE(shown, (QStringList{QString(), QString()}));
        QCOMPARE(fileNames(target), (QStringList{L("one.bmp"), L("two.bmp")}));
        QCOMPARE(captions(form).size(), move ? 1 : 3);
    }

    // The dialog's name is taken within the entry's own directory, wherever the working
    // directory is, and the caption becomes that directory and the new name.
    void renameWithTheDialog_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("action");
        addWindowRows("Rename1", "Rename2");
    }
    void renameWithTheDialog()
    {
        QFETCH(int, which);
        QFETCH(QString, action);
        ListWindow &form = *window(which);
        setWorkingDirectory(mDir->path());
        QString label;
        mUser->onDialog(L("RenameForm"), [&](QDialog &dialog) {
            label = dialog.findChild<QLabel *>(L("Label2"))->text();
            dialog.findChild<QLineEdit *>(L("Edit1"))->setText(L("Renamed Two.bmp"));
            dialog.accept();
        });
        select(form, {two()});
        trigger(form, action);
        QVERIFY(mUser->texts().isEmpty());
        QCOMPARE(label, two());
        const QString renamed = mRoot + L("sub/Renamed Two.bmp");
        QVERIFY(QFile::exists(renamed));
        QVERIFY(!QFile::exists(two()));
        QVERIFY(!QFile::exists(mDir->filePath(L("Renamed Two.bmp"))));
        QCOMPARE(captions(form), (QStringList{one(), renamed, three()}));
        QCOMPARE(form.message(), L("File Renamed"));
    }

    // Editing a hit's label in place takes the text as the file's new full path, which
    // may name another directory.
    void searchRenameInPlaceTakesAFullPath()
    {
        ListWindow &form = *window(0);
        const QString moved = mRoot + L("moved.bmp");
        form.ListView1->topLevelItem(form.ListView1->rowOfCaption(two()))->setText(0, moved);
        QVERIFY(mUser->texts().isEmpty());
        QVERIFY(QFile::exists(moved));
        QVERIFY(!QFile::exists(two()));
        QCOMPARE(captions(form), (QStringList{moved, one(), three()}));

        // A name that exists is refused: the file stays where it is and the hit keeps
        // naming it.
        form.ListView1->topLevelItem(form.ListView1->rowOfCaption(moved))->setText(0, one());
        QCOMPARE(mUser->texts(), QStringList{L("File Already Exists ") + one()});
        QVERIFY(QFile::exists(moved));
        QCOMPARE(captions(form), (QStringList{moved, one(), three()}));
    }

    void propertiesReportInPanelZero_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("action");
        addWindowRows("Properties1", "Properties1");
    }
    void propertiesReportInPanelZero()
    {
        QFETCH(int, which);
        QFETCH(QString, action);
        ListWindow &form = *window(which);
        mUser->onDialog(L("PropertyForm"), [](QDialog &dialog) { dialog.accept(); });
        select(form, {two()});
        trigger(form, action);
        QCOMPARE(mUser->dialogsRun, QStringList{L("PropertyForm")});
        QCOMPARE(PropertyForm->FileLabel->text(), L("two.bmp"));
        QCOMPARE(PropertyForm->DirLabel->text(), mRoot + L("sub/"));
        QCOMPARE(form.message(), L("File Attributes Changed"));
        QCOMPARE(form.StatusBar1->panelText(0), L("File Attributes Changed"));
    }

    // The target is preset to the working directory every time: a path left in the field
    // by an earlier run is not kept.
    void convertPresetsTheWorkingDirectory_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("action");
        addWindowRows("Convert1", "Convert2");
    }
    void convertPresetsTheWorkingDirectory()
    {
        QFETCH(int, which);
        QFETCH(QString, action);
        ListWindow &form = *window(which);
        const QString work = mDir->filePath(L("work"));
        QVERIFY(QDir().mkpath(work));
        setWorkingDirectory(work);
        const QString expected = workingDirectory();
        const QString out = mDir->filePath(L("converted"));
        QVERIFY(QDir().mkpath(out));
        QStringList presets;
        mUser->onDialog(L("ConvertForm"), [&](QDialog &dialog) {
            presets << ConvertForm->Edit1->text();
            ConvertForm->Edit1->setText(out);
            ConvertForm->Kind->setItemIndex(0);
            dialog.accept();
        });
        ConvertForm->Edit1->setText(L("/somewhere/else"));
        select(form, {one(), two()});
        trigger(form, action);
        trigger(form, action);
        QCOMPARE(presets, (QStringList{expected, expected}));
        QCOMPARE(fileNames(out).size(), 2);
        QCOMPARE(form.message(), L("Finished Converting Files"));
    }

    // The selected entry's picture, loaded from its full path, goes to the clipboard.
    void clipboardTakesTheSelectedImage_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("action");
        addWindowRows("ToClipboard2", "ToClipboard1");
    }
    void clipboardTakesTheSelectedImage()
    {
        QFETCH(int, which);
        QFETCH(QString, action);
        ListWindow &form = *window(which);
        QGuiApplication::clipboard()->clear();
        setWorkingDirectory(mDir->path());
        select(form, {two()});
        trigger(form, action);
        QVERIFY(mUser->texts().isEmpty());
        const QImage copied = QGuiApplication::clipboard()->image();
        QCOMPARE(copied.size(), QSize(16, 12));
        QCOMPARE(copied.pixelColor(3, 3), QColor(Qt::green));
        QCOMPARE(form.message(), L("Image Copied To Clipboard"));
    }

    // One image prints under the job title "Pelorin " and the full path.
    void printOneImageNamesTheFullPath_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("action");
        addWindowRows("Print2", "Print1");
    }
    void printOneImageNamesTheFullPath()
    {
        QFETCH(int, which);
        QFETCH(QString, action);
        ListWindow &form = *window(which);
        const QString pdf = mDir->filePath(L("one.pdf"));
        mUser->printScript = [&](QPrinter &printer) { test::printToPdf(printer, pdf); };
        mUser->onDialog(L("PrintOptionsForm"), [](QDialog &dialog) { dialog.accept(); });
        select(form, {two()});
        trigger(form, action);
        QVERIFY(mUser->texts().isEmpty());
        QCOMPARE(sharedPrinter().docName(), L("Pelorin ") + two());
        const QString info = test::runTool(L("pdfinfo"), {pdf});
        QVERIFY2(info.contains(L("Pelorin ") + two()), qPrintable(info));
        QCOMPARE(form.message(), L("Finished Printing"));
    }

    // The thumbnail sheet shows every entry of the window, not only the selected one.
    void thumbnailSheetPrintsEveryEntry_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("action");
        addWindowRows("Print1", "PrintThumb1");
    }
    void thumbnailSheetPrintsEveryEntry()
    {
        QFETCH(int, which);
        QFETCH(QString, action);
        ListWindow &form = *window(which);
        const QString pdf = mDir->filePath(L("sheet.pdf"));
        mUser->printScript = [&](QPrinter &printer) { test::printToPdf(printer, pdf); };
        mUser->onDialog(L("PrintOptionsForm"), [](QDialog &dialog) { dialog.accept(); });
        select(form, {two()});
        trigger(form, action);
        QVERIFY(mUser->texts().isEmpty());
        // Names under neighbouring cells may come back from the PDF as one word.
        QString text;
        for (const test::PdfWord &word : test::pdfWords(pdf))
            text += word.text + QLatin1Char(' ');
        for (const char *name : {"one.bmp", "two.bmp", "three.bmp"})
            QVERIFY2(text.contains(L(name)), qPrintable(text));
        QCOMPARE(form.message(), L("Finished Printing Images"));
    }
};

QTEST_MAIN(TestWindowCommands)
#include "test_windowcommands.moc"
