/*
 * Times the real main window listing a folder of JPEG files in icon view, with settings and
 * thumbnail cache redirected to temporary directories owned by the object. The constructor fixes
 * the tile size and shows the form; run times one UpdateListbox call. The other run variants
 * switch the cache or No Thumbs off around run and switch it back on afterwards, and the counts
 * read the list view as the last run left it.
 */
#include "thumbnaillisting.h"

#include "browse/imagelistview.h"
#include "browse/thumbnailmaker.h"
#include "shell/appstate.h"
#include "shell/mainform.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QToolButton>

using namespace pelorin;

QSize benchTileSize()
{
    return {70, 70};
}

BenchListing::BenchListing(const QString &directory) : mDirectory(directory)
{
    // Never read or write the user's own settings, nor those tests leave behind.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(mConfig.path()));
    // Both variables are set before the form is constructed below, so anything the form reads
    // while being built already sees the temporary paths.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(mCache.path()));
    mForm = std::make_unique<TMainForm>();
    AppState &state = appState();
    state.ThumbWidth = benchTileSize().width();
    state.ThumbHeight = benchTileSize().height();
    // SetImageSize follows the two AppState assignments, so it works from the benchmark tile size.
    mForm->SetImageSize();
    mForm->NoThumbs1->setChecked(false);
    mForm->NoStop1->setChecked(false);
    mForm->IcoButton->setChecked(true);
    mForm->ListView1->setViewStyle(ImageListView::Style::Icon);
    mForm->resize(1024, 768);
    mForm->show();
}

BenchListing::~BenchListing() = default;

double BenchListing::run()
{
    AppState &state = appState();
    // A trailing slash is added when missing: "/photos" becomes "/photos/".
    state.CurrentDir = mDirectory.endsWith(QLatin1Char('/')) ? mDirectory : mDirectory + QLatin1Char('/');
    state.ExtFilter = QStringLiteral("jpg");
    QElapsedTimer timer;
    timer.start();
    mForm->UpdateListbox();
    return double(timer.nsecsElapsed()) / 1e6;
}

double BenchListing::runWithoutCache()
{
    setThumbnailCacheEnabled(false);
    const double ms = run();
    // The cache is turned back on, so later calls to run use it again.
    setThumbnailCacheEnabled(true);
    return ms;
}

void BenchListing::clearCache()
{
    // Only the thumbnails folder of the private cache is removed.
    QDir(mCache.filePath(QStringLiteral("thumbnails"))).removeRecursively();
}

double BenchListing::runWithoutThumbnails()
{
    mForm->NoThumbs1->setChecked(true);
    const double ms = run();
    mForm->NoThumbs1->setChecked(false);
    return ms;
}

int BenchListing::itemCount() const
{
    return mForm->ListView1->count();
}

int BenchListing::imageCount() const
{
    return mForm->ListView1->largeImages().count();
}
