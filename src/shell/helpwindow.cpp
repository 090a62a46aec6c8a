/*
 * Shows HTML help topics from one directory in a text browser, beside a tab pane with a contents
 * list and a search page. setTopicDirectory sets the directory, empties the text cache, points the
 * browser's search paths at it, rebuilds the topic list from the links in index.html and reruns
 * the search. Clicking or activating an item in either list passes its file name to showTopic,
 * which checks that the file exists before loading it. The search matches the typed words against
 * each listed topic's title and plain text; the text is read on first use and cached in mTexts.
 * The Back button follows the browser's own history.
 */
#include "shell/helpwindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace pelorin {

namespace {

// The contents page: showContents shows it, and readContents parses it to build the topic list.
const QString kContentsFile = QStringLiteral("index.html");
const QString kUsingHelpFile = QStringLiteral("usinghelp.html");

// Reads the file as UTF-8. A file that cannot be opened gives an empty string, so a missing index
// lists no topics, and a missing topic can only be found by its title.
QString readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// The item shows the topic's title and carries its file name under Qt::UserRole, which the list
// handlers pass to showTopic. The list it is added to takes ownership of it.
QListWidgetItem *topicItem(const THelpWindow::Topic &topic)
{
    auto *item = new QListWidgetItem(topic.title);
    item->setData(Qt::UserRole, topic.file);
    return item;
}

} // namespace

THelpWindow::THelpWindow(QWidget *parent)
    : QWidget(parent, Qt::Window), mTabs(new QTabWidget), mContentsList(new QListWidget), mSearchEdit(new QLineEdit),
      mSearchResults(new QListWidget), mView(new QTextBrowser)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Pelorin Help"));
    // Closing the help window does not end the program, even when it is the last window open.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(760, 520);

    mTabs->setObjectName(QStringLiteral("HelpTabs"));
    mContentsList->setObjectName(QStringLiteral("ContentsList"));
    mContentsList->setAccessibleName(QStringLiteral("Contents"));
    mSearchEdit->setObjectName(QStringLiteral("SearchEdit"));
    mSearchEdit->setAccessibleName(QStringLiteral("Search For"));
    mSearchEdit->setPlaceholderText(QStringLiteral("Type the words to find"));
    mSearchEdit->setClearButtonEnabled(true);
    mSearchResults->setObjectName(QStringLiteral("SearchResults"));
    mSearchResults->setAccessibleName(QStringLiteral("Topics Found"));
    mView->setObjectName(QStringLiteral("TopicView"));
    mView->setAccessibleName(QStringLiteral("Help Topic"));
    mView->setOpenExternalLinks(true);

    auto *searchPage = new QWidget;
    auto *searchLayout = new QVBoxLayout(searchPage);
    auto *searchLabel = new QLabel(QStringLiteral("&Words to find:"));
    searchLabel->setBuddy(mSearchEdit);
    searchLayout->addWidget(searchLabel);
    searchLayout->addWidget(mSearchEdit);
    searchLayout->addWidget(mSearchResults);
    mTabs->addTab(mContentsList, QStringLiteral("&Contents"));
    mTabs->addTab(searchPage, QStringLiteral("&Search"));

    auto *back = new QPushButton(QStringLiteral("&Back"));
    back->setObjectName(QStringLiteral("BackButton"));
    back->setEnabled(false);
    auto *contentsButton = new QPushButton(QStringLiteral("C&ontents"));
    contentsButton->setObjectName(QStringLiteral("ContentsButton"));
    auto *usingButton = new QPushButton(QStringLiteral("&Using Help"));
    usingButton->setObjectName(QStringLiteral("UsingHelpButton"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(back);
    buttons->addWidget(contentsButton);
    buttons->addWidget(usingButton);
    buttons->addStretch();

    auto *splitter = new QSplitter;
    splitter->addWidget(mTabs);
    splitter->addWidget(mView);
    // The first sizes split the window's 760 pixels. When the window is resized, the stretch
    // factor gives the extra width to the topic view.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({230, 530});
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(splitter);

    // Clicking and activating both open an item. A null item, as from an empty results list, does
    // nothing.
    const auto openItem = [this](QListWidgetItem *item) {
        if (item)
            showTopic(item->data(Qt::UserRole).toString());
    };
    connect(mContentsList, &QListWidget::itemActivated, this, openItem);
    connect(mContentsList, &QListWidget::itemClicked, this, openItem);
    connect(mSearchResults, &QListWidget::itemActivated, this, openItem);
    connect(mSearchResults, &QListWidget::itemClicked, this, openItem);
    connect(mSearchEdit, &QLineEdit::textChanged, this, &THelpWindow::runSearch);
    // Enter in the search field opens the first topic found. With no results, item(0) is null and
    // nothing opens.
    connect(mSearchEdit, &QLineEdit::returnPressed, this, [this, openItem] { openItem(mSearchResults->item(0)); });
    auto *close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
    // Back starts disabled and is enabled only while the browser has a page to go back to.
    connect(mView, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(back, &QPushButton::clicked, mView, &QTextBrowser::backward);
    connect(contentsButton, &QPushButton::clicked, this, &THelpWindow::showContents);
    connect(usingButton, &QPushButton::clicked, this, [this] { showTopic(kUsingHelpFile); });
}

THelpWindow::~THelpWindow() = default;

void THelpWindow::setTopicDirectory(const QString &directory)
{
    // cleanPath removes any trailing '/', so each path joined below with '/' gets exactly one
    // separator. openWindow compares against this cleaned form to avoid reloading the same
    // directory.
    mDirectory = QDir::cleanPath(directory);
    // The cached texts belong to the old directory, so they are dropped before the search runs
    // again.
    mTexts.clear();
    mView->setSearchPaths({mDirectory});
    readContents();
    // Runs the query already in the search field against the new topics.
    runSearch();
}

void THelpWindow::readContents()
{
    // The contents page lists the topics as plain links; their order is the list's.
    mTopics.clear();
    mContentsList->clear();
    // Only links to a bare file name ending in .html count as topics: no '#', ':' or '/', so
    // anchors, external links and subdirectories are skipped. The link text may span lines and
    // hold tags; the lazy match stops at the first </a>. For example, <a href="files.html">Copying
    // <b>files</b></a> yields the file files.html and the title Copying files.
    static const QRegularExpression link(QStringLiteral("<a\\s+href=\"([^\"#:/]+\\.html)\"\\s*>(.*?)</a>"),
                                         QRegularExpression::CaseInsensitiveOption |
                                             QRegularExpression::DotMatchesEverythingOption);
    const QString index = readFile(mDirectory + QLatin1Char('/') + kContentsFile);
    QStringList seen;
    for (auto it = link.globalMatch(index); it.hasNext();) {
        const auto match = it.next();
        const QString file = match.captured(1);
        // A file linked more than once keeps the position and title of its first link.
        if (seen.contains(file))
            continue;
        seen.append(file);
        // The link text is rendered as HTML, which drops tags and decodes entities. simplified()
        // then collapses the whitespace.
        QTextDocument title;
        title.setHtml(match.captured(2));
        mTopics.append({file, title.toPlainText().simplified()});
        mContentsList->addItem(topicItem(mTopics.last()));
    }
}

void THelpWindow::showContents()
{
    // Tab 0 is the contents list and tab 1 the search page, in the order the constructor adds
    // them.
    mTabs->setCurrentIndex(0);
    showTopic(kContentsFile);
    mContentsList->setFocus();
}

void THelpWindow::showSearch()
{
    mTabs->setCurrentIndex(1);
    mSearchEdit->setFocus();
    // The old query is selected, so typing replaces it.
    mSearchEdit->selectAll();
}

bool THelpWindow::showTopic(const QString &fileName)
{
    const QString path = mDirectory + QLatin1Char('/') + fileName;
    // For a missing file, showTopic returns false. It clears the browser's history and shows a
    // page naming the file and the directory, both HTML-escaped so characters such as < and & show
    // as written.
    if (!QFile::exists(path)) {
        mView->clearHistory();
        mView->setHtml(QStringLiteral("<h2>Topic not found</h2><p>The help topic <b>%1</b> is not in %2. "
                                      "Choose a topic from the contents.</p>")
                           .arg(fileName.toHtmlEscaped(), mDirectory.toHtmlEscaped()));
        return false;
    }
    mView->setSource(QUrl::fromLocalFile(path));
    return true;
}

QString THelpWindow::currentTopic() const
{
    const QUrl source = mView->source();
    // Gives the file name of the shown local file, or an empty string when the browser's source is
    // not a local file.
    return source.isLocalFile() ? QFileInfo(source.toLocalFile()).fileName() : QString();
}

// Each topic's text is turned from HTML into plain text once and kept in mTexts until
// setTopicDirectory clears it. This method is const, so it relies on mTexts being mutable.
QString THelpWindow::topicText(const QString &file) const
{
    auto cached = mTexts.constFind(file);
    if (cached != mTexts.constEnd())
        return *cached;
    QTextDocument document;
    document.setHtml(readFile(mDirectory + QLatin1Char('/') + file));
    return *mTexts.insert(file, document.toPlainText());
}

QList<THelpWindow::Topic> THelpWindow::findTopics(const QString &query) const
{
    // The query is split on runs of whitespace, so a blank or empty query finds nothing.
    const QStringList words = query.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    QList<Topic> found;
    if (words.isEmpty())
        return found;
    for (const Topic &topic : mTopics) {
        const QString text = topic.title + QLatin1Char(' ') + topicText(topic.file);
        // Every word must appear, in any case, somewhere in the title or text, even inside a
        // longer word. For example, "cop fil" finds "Copying files". Results keep the contents
        // order.
        const bool all = std::all_of(words.begin(), words.end(),
                                     [&text](const QString &word) { return text.contains(word, Qt::CaseInsensitive); });
        if (all)
            found.append(topic);
    }
    return found;
}

void THelpWindow::runSearch()
{
    // Runs on every change to the search text and rebuilds the results list from scratch.
    mSearchResults->clear();
    for (const Topic &topic : findTopics(mSearchEdit->text()))
        mSearchResults->addItem(topicItem(topic));
}

QString THelpWindow::fileNameForContext(int number)
{
    // Maps a context number straight to a file name, for example 120 to "120.html". Whether that
    // file exists is checked only by showTopic.
    return QStringLiteral("%1.html").arg(number);
}

} // namespace pelorin
