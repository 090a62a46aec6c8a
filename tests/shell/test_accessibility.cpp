// What screen readers and UI automation see of the built windows, through Qt's
// accessibility interfaces (the same ones the AT-SPI bridge serves): every interactive
// control has a name, every offered action runs something, and pressing the type and
// view-style buttons through their actions runs their commands.

#include "acquire/scanform.h"
#include "browse/imagelistview.h"
#include "browse/thumbsizeform.h"
#include "convert/convertform.h"
#include "filelist/filelistform.h"
#include "fileops/chooseform.h"
#include "fileops/copyform.h"
#include "fileops/createdirectoryform.h"
#include "fileops/drivedialog.h"
#include "fileops/propertyform.h"
#include "fileops/renameform.h"
#include "mainformfixture.h"
#include "output/fontform.h"
#include "output/picform.h"
#include "output/printoptionsform.h"
#include "output/wmfform.h"
#include "platform/workdir.h"
#include "scripteduser.h"
#include "search/searchform.h"
#include "shell/aboutbox.h"
#include "shell/appstate.h"
#include "shell/dirtree.h"
#include "shell/helpwindow.h"
#include "shell/mainform.h"
#include "shell/maxsizeform.h"
#include "shell/tipform.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace pelorin;

namespace {

bool isInteractive(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::List:
    case QAccessible::Tree:
    case QAccessible::Table:
    case QAccessible::MenuItem:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::PageTab:
        return true;
    default:
        return false;
    }
}

// Whether a signal of an object reaches anything. QObject keeps the question to itself and
// its subclasses; this subclass asks on the object's behalf and is never instantiated.
struct SignalPeek : QObject
{
    static bool connected(QObject *object, const QMetaMethod &signal)
    {
        return static_cast<SignalPeek *>(object)->isSignalConnected(signal);
    }
    static int receiverCount(QObject *object, const char *signal)
    {
        return static_cast<SignalPeek *>(object)->receivers(signal);
    }
};

// Whether the object behind an interface reacts to its action: a button's click or an
// action's trigger reaches a handler.
bool reacts(QObject *object)
{
    if (auto *button = qobject_cast<QAbstractButton *>(object)) {
        auto *tool = qobject_cast<QToolButton *>(button);
        return SignalPeek::connected(button, QMetaMethod::fromSignal(&QAbstractButton::clicked)) ||
               SignalPeek::connected(button, QMetaMethod::fromSignal(&QAbstractButton::toggled)) ||
               (tool && tool->menu());
    }
    if (auto *action = qobject_cast<QAction *>(object)) {
        // Every menu showing an action listens to its trigger; a handler is one listener more.
        qsizetype menus = 0;
        for (QObject *shownIn : action->associatedObjects())
            menus += qobject_cast<QMenu *>(shownIn) || qobject_cast<QMenuBar *>(shownIn);
        return SignalPeek::receiverCount(action, SIGNAL(triggered(bool))) > menus ||
               SignalPeek::connected(action, QMetaMethod::fromSignal(&QAction::toggled)) || action->menu();
    }
    return true;
}

// Every interactive control below the interface that has no name, and every button or
// menu item whose action would run nothing, as "<role> <object name>".
void walk(QAccessibleInterface *node, QStringList &unnamed, QStringList &idle, int depth = 0)
{
    if (!node || depth > 40)
        return;
    // Hidden controls (an empty edit's clear button) are not there for the user; menus are
    // looked at whether they are open or not.
    const bool menu = node->role() == QAccessible::PopupMenu || node->role() == QAccessible::MenuItem;
    if (node->state().invisible && !menu)
        return;
    const QAccessible::Role role = node->role();
    QObject *object = node->object();
    const QString what = object ? QStringLiteral("%1 %2 in %3")
                                      .arg(QString::fromLatin1(object->metaObject()->className()), object->objectName(),
                                           object->parent() ? object->parent()->objectName() : QString())
                                : node->text(QAccessible::Name);
    if (isInteractive(role) && node->text(QAccessible::Name).trimmed().isEmpty())
        unnamed << what;
    // A check box of a dialog holds a choice read later; a checkable tool button is a command.
    const bool command = role == QAccessible::PushButton || role == QAccessible::MenuItem ||
                         (role == QAccessible::CheckBox && qobject_cast<QToolButton *>(object));
    if (command && object && !reacts(object))
        idle << what;
    // The items of lists and trees are data, not controls.
    if (role == QAccessible::List || role == QAccessible::Tree || role == QAccessible::Table)
        return;
    for (int i = 0; i < node->childCount(); ++i)
        walk(node->child(i), unnamed, idle, depth + 1);
}

void pressThrough(QWidget *widget, const QString &action)
{
    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(node && node->actionInterface());
    QVERIFY2(node->actionInterface()->actionNames().contains(action), qPrintable(widget->objectName()));
    node->actionInterface()->doAction(action);
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::ScriptedUser> mUser;
    std::unique_ptr<TMainForm> mForm;
    std::unique_ptr<QTemporaryDir> mDir;

private slots:
    void init()
    {
        test::isolateSettings();
        appState() = AppState{};
        mUser = std::make_unique<test::ScriptedUser>();
        mForm = std::make_unique<TMainForm>();
        mForm->NoThumbs1->setChecked(true);
        mDir = std::make_unique<QTemporaryDir>();
    }

    void cleanup()
    {
        mForm.reset();
        mUser.reset();
        setWorkingDirectory(QDir::tempPath());
    }

    void everyControlIsNamedAndDoesSomething_data()
    {
        QTest::addColumn<QString>("window");
        for (const char *window :
             {"main",   "about",     "maximum size",  "thumb size",       "tip",           "help",
              "search", "file list", "raster viewer", "metafile viewer",  "print options", "fonts",
              "scan",   "choose",    "copy",          "create directory", "drive",         "properties",
              "rename", "convert"})
            QTest::newRow(window) << QString::fromLatin1(window);
    }

    void everyControlIsNamedAndDoesSomething()
    {
        QFETCH(QString, window);
        std::unique_ptr<QWidget> dialog;
        QWidget *top = mForm.get();
        if (window == QLatin1String("about"))
            dialog = std::make_unique<TAboutBox>(mForm.get());
        else if (window == QLatin1String("maximum size"))
            dialog = std::make_unique<TMaxSizeForm>(false, 100);
        else if (window == QLatin1String("thumb size"))
            dialog = std::make_unique<TThumbSizeForm>();
        else if (window == QLatin1String("tip"))
            dialog = std::make_unique<TTipForm>(mForm.get());
        else if (window == QLatin1String("help"))
            dialog = std::make_unique<THelpWindow>();
        else if (window == QLatin1String("search"))
            dialog = std::make_unique<TSearchForm>();
        else if (window == QLatin1String("file list"))
            dialog = std::make_unique<TFileListForm>();
        else if (window == QLatin1String("raster viewer"))
            dialog = std::make_unique<TPicForm>();
        else if (window == QLatin1String("metafile viewer"))
            dialog = std::make_unique<TWmfForm>();
        else if (window == QLatin1String("print options"))
            dialog = std::make_unique<TPrintOptionsForm>();
        else if (window == QLatin1String("fonts"))
            dialog = std::make_unique<TFontForm>();
        else if (window == QLatin1String("scan"))
            dialog = std::make_unique<TScanForm>();
        else if (window == QLatin1String("choose"))
            dialog = std::make_unique<TChooseForm>(mForm.get());
        else if (window == QLatin1String("copy"))
            dialog = std::make_unique<TCopyForm>();
        else if (window == QLatin1String("create directory"))
            dialog = std::make_unique<TCreateDirectoryForm>();
        else if (window == QLatin1String("drive"))
            dialog = std::make_unique<TDriveDialog>();
        else if (window == QLatin1String("properties"))
            dialog = std::make_unique<TPropertyForm>();
        else if (window == QLatin1String("rename"))
            dialog = std::make_unique<TRenameForm>();
        else if (window == QLatin1String("convert"))
            dialog = std::make_unique<TConvertForm>();
        if (dialog)
            top = dialog.get();
        top->show();

        QStringList unnamed;
        QStringList idle;
        walk(QAccessible::queryAccessibleInterface(top), unnamed, idle);
        // The windows' menus (pop-ups included) are controls too, shown or not.
        for (QMenu *menu : top->findChildren<QMenu *>())
            walk(QAccessible::queryAccessibleInterface(menu), unnamed, idle);
        QVERIFY2(unnamed.isEmpty(), qPrintable(QStringLiteral("unnamed: ") + unnamed.join(QStringLiteral(", "))));
        QVERIFY2(idle.isEmpty(), qPrintable(QStringLiteral("doing nothing: ") + idle.join(QStringLiteral(", "))));
    }

    // The status panels and the header's file count are read by their current text.
    void statusAndCountAreReadAsTheyChange()
    {
        mForm->show();
        mForm->DirTree1->setDirectory(mDir->path());
        auto *panel1 = mForm->StatusBar1->findChild<QLabel *>(QStringLiteral("StatusBar1Panel1"));
        QAccessibleInterface *status = QAccessible::queryAccessibleInterface(panel1);
        QCOMPARE(status->text(QAccessible::Name), QStringLiteral("No Matching Files Found"));
        QCOMPARE(status->text(QAccessible::Description), QStringLiteral("Status Panel 1"));
        QAccessibleInterface *header = QAccessible::queryAccessibleInterface(mForm->HeaderControl1);
        QCOMPARE(header->text(QAccessible::Name), QStringLiteral("Directory, 0 Files"));
        test::makeFile(mDir->path(), QStringLiteral("a.bmp"));
        mForm->Refresh1->trigger();
        QCOMPARE(header->text(QAccessible::Name), QStringLiteral("Directory, 1 File"));
        QCOMPARE(status->text(QAccessible::Name), QStringLiteral("Finished"));
    }

    // Pressing a type or view-style button through its accessible action does what a
    // mouse click does: the command runs and the list is read again.
    void buttonActionsRunTheirCommands_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("toggle") << QAccessibleActionInterface::toggleAction();
        QTest::newRow("press") << QAccessibleActionInterface::pressAction();
    }

    void buttonActionsRunTheirCommands()
    {
        QFETCH(QString, action);
        test::makeFile(mDir->path(), QStringLiteral("a.tif"));
        test::makeFile(mDir->path(), QStringLiteral("b.bmp"));
        mForm->show();
        mForm->DirTree1->setDirectory(mDir->path());
        QCOMPARE(mForm->ListView1->count(), 1);

        QCOMPARE(QAccessible::queryAccessibleInterface(mForm->TiffButton)->role(), QAccessible::CheckBox);
        QCOMPARE(QAccessible::queryAccessibleInterface(mForm->CopyButton)->role(), QAccessible::PushButton);
        pressThrough(mForm->TiffButton, action);
        QVERIFY(mForm->TiffButton->isChecked() && mForm->Tiff1->isChecked());
        QCOMPARE(appState().ExtFilter, QStringLiteral("tif"));
        QCOMPARE(mForm->ListView1->caption(0), QStringLiteral("a.tif"));

        pressThrough(mForm->ListButton, action);
        QVERIFY(mForm->List1->isChecked());
        QCOMPARE(mForm->ListView1->viewStyle(), ImageListView::Style::Report);
        QCOMPARE(mForm->ListView1->subItems(0).size(), 2);
    }
};

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
