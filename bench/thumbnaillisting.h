#pragma once
// The real main window listing a folder of JPEG files in icon style, timed.

#include <QSize>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace pelorin {
class TMainForm;
}

// The tile size of the benchmark: the default thumbnail size.
QSize benchTileSize();

class BenchListing
{
public:
    explicit BenchListing(const QString &directory);
    ~BenchListing();
    // One listing through UpdateListbox, through the shared thumbnail cache (a private
    // one, empty at the start); returns the time it took in milliseconds.
    double run();
    // The same listing with the cache turned off: every file decoded, nothing recorded.
    double runWithoutCache();
    // Empties the private thumbnail cache.
    void clearCache();
    // The same listing with No Thumbs checked: the cost of the list alone.
    double runWithoutThumbnails();
    int itemCount() const;
    int imageCount() const;
    // The listed main window, for benchmarks of its commands.
    pelorin::TMainForm &form() { return *mForm; }

private:
    QString mDirectory;
    QTemporaryDir mConfig; // the settings of a fresh user, never the real ones
    QTemporaryDir mCache;  // the thumbnail cache of a fresh user
    std::unique_ptr<pelorin::TMainForm> mForm;
};
