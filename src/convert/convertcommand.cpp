#include "convert/convertcommand.h"

#include "browse/listing.h"
#include "convert/conversion.h"
#include "convert/convertform.h"
#include "convert/radiogroup.h"
#include "imaging/bridges.h"
#include "imaging/imageextension.h"
#include "imaging/imageholders.h"
#include "output/picform.h"
#include "platform/dialogs.h"
#include "platform/error.h"
#include "platform/workdir.h"
#include "shell/appstate.h"
#include "shell/busyscope.h"
#include "shell/commandhost.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QSet>

#include <algorithm>

namespace pelorin {

namespace {

// What differs between the windows that convert.
struct ConvertRow
{
    // The run starts by making CurrentDir the working directory (the main list holds bare
    // names relative to it); the other windows keep the working directory they find.
    bool startInCurrentDir;
    // Remember Path keeps the previous target; otherwise the dialog proposes the working
    // directory every time.
    bool rememberPath;
    // Pending messages run after every item, and Stop ends the run there.
    bool messagesBetweenFiles;
    bool stoppable;
};

ConvertRow convertRow(HostKind kind)
{
    switch (kind) {
    case HostKind::Main:
        return {.startInCurrentDir = true, .rememberPath = true, .messagesBetweenFiles = true, .stoppable = true};
    case HostKind::Search:
    case HostKind::FileList:
        break;
    }
    return {.startInCurrentDir = false, .rememberPath = false, .messagesBetweenFiles = false, .stoppable = false};
}

const QSize kMetafileSize(300, 300);
const QSize kIconSize(32, 32);

// The closing steps of a started run, on every path: the closing text and the automatic
// writing depth. The busy scope declared before it then re-enables the window and resets
// the progress bar.
class RunEnd
{
public:
    RunEnd(CommandHost &host, ImageComponent &component) : mHost(host), mComponent(component) {}
    ~RunEnd()
    {
        mComponent.ImageWriteRes = ImageComponent::sAutoMatic;
        try {
            mHost.showMessage(QStringLiteral("Finished Converting Files"));
        } catch (...) {
            // The window state is put back by the busy scope whatever happens here.
        }
    }
    RunEnd(const RunEnd &) = delete;
    RunEnd &operator=(const RunEnd &) = delete;

private:
    CommandHost &mHost;
    ImageComponent &mComponent;
};

// One run over the selected files, once the dialog was confirmed.
class ConversionRun
{
public:
    ConversionRun(CommandHost &host, const ConvertRow &row, const TConvertForm &form, QString sourceDir)
        : mHost(host), mRow(row), mComponent(imageHolders().viewerComponent),
          mFormat(targetFormat(form.Kind->itemIndex())), mColor(writeResForColor(form.Color->itemIndex())),
          mTargetText(form.Edit1->text()), mSourceDir(std::move(sourceDir))
    {
    }

    void run()
    {
        BusyScope busy(mHost);
        const RunEnd end(mHost, mComponent);
        mComponent.ImageWriteRes = mColor;
        mHost.showMessage(QStringLiteral("Converting Files"));
        letMessagesRun();
        busy.enter();

        try {
            setWorkingDirectory(mTargetText);
            mTargetDir = workingDirectory();
            setWorkingDirectory(mSourceDir);
            visit(busy);
        } catch (...) {
            showError(QStringLiteral("Error Cannot Access Path ") + mTargetText);
        }
    }

private:
    void visit(BusyScope &busy)
    {
        const QList<HostEntry> selected = mHost.selectedEntries();
        QHash<int, int> selectedIndex; // row -> index among the selected
        QStringList paths;
        for (const HostEntry &entry : selected) {
            selectedIndex.insert(entry.row, int(paths.size()));
            paths << entry.path;
        }
        SourceReader reader(paths, mComponent.readDepth(), mComponent.ImageDither);

        // The bar counts the selected items done, so it is full only when the last one is.
        int done = 0;
        const QList<HostEntry> entries = mHost.allEntries();
        for (const HostEntry &entry : entries) {
            if (const auto it = selectedIndex.constFind(entry.row); it != selectedIndex.cend()) {
                convertOne(entry, reader, *it);
                ++done;
            }
            bool halt = false;
            if (mRow.messagesBetweenFiles)
                letMessagesRun();
            if (mRow.stoppable && busy.stopRequested()) {
                mHost.showMessage(QStringLiteral("Conversion Halted"));
                halt = true;
            }
            if (done > 0 && !selected.isEmpty())
                mHost.setProgress(std::min(100, progressPercent(done, int(selected.size()))));
            if (halt)
                break;
        }
    }

    void convertOne(const HostEntry &entry, SourceReader &reader, int index)
    {
        try {
            load(entry, reader, index);
            setWorkingDirectory(mTargetDir);
            const QString name = convertedName(entry.fileName(), mFormat.extension);
            if (OverwriteCheck(name) && mComponent.write(mFormat.format, name))
                mWritten.insert(QFileInfo(name).canonicalFilePath());
        } catch (...) {
            showError(QStringLiteral("Error Reading File ") + entry.caption);
        }
        // Outside the item's own error handling: a source directory that went away ends the run.
        setWorkingDirectory(mSourceDir);
    }

    void load(const HostEntry &entry, SourceReader &reader, int index)
    {
        switch (fileKind(entry.caption)) {
        case FileKind::Metafile:
            BridgeToComponent(entry.path, kMetafileSize);
            return;
        case FileKind::Icon:
            BridgeToComponent(entry.path, kIconSize);
            return;
        case FileKind::Raster:
            break;
        }
        if (rasterReaderFor(entry.path) == RasterReader::None) {
            // No reader takes the name: the component would keep the previous image, which
            // must not be written under this file's name.
            throw Error(QStringLiteral("No reader for ") + entry.caption);
        }
        // A source that this run has already rewritten is read again as it now is; every
        // other one was read ahead.
        const bool rewritten = !mWritten.isEmpty() && mWritten.contains(QFileInfo(entry.path).canonicalFilePath());
        if (reader.readsAhead(index) && !rewritten)
            mComponent.applyLoadResult(entry.path, reader.take(index));
        else
            mComponent.setImageName(entry.path);
    }

    CommandHost &mHost;
    const ConvertRow mRow;
    ImageComponent &mComponent;
    const TargetFormat mFormat;
    const ImageComponent::WriteRes mColor;
    const QString mTargetText;
    const QString mSourceDir;
    QString mTargetDir;
    QSet<QString> mWritten; // canonical paths of the files this run wrote
};

} // namespace

void convertCommand(CommandHost &host)
{
    const ConvertRow row = convertRow(host.kind());
    if (PicForm && PicForm->isVisible())
        PicForm->close();
    if (row.startInCurrentDir)
        setWorkingDirectory(appState().CurrentDir);
    if (host.selectedEntries().isEmpty())
        return;

    if (!ConvertForm)
        throw Error(QStringLiteral("The convert dialog is missing"));
    TConvertForm &form = *ConvertForm;
    const QString sourceDir = workingDirectory();
    if (!row.rememberPath || !form.CheckBox1->isChecked())
        form.Edit1->setText(sourceDir);
    if (dialogs().exec(form) != QDialog::Accepted)
        return;
    if (form.Edit1->text().isEmpty()) {
        showError(QStringLiteral("You Have Not Specified A Target Directory For The Converted Images"));
        return;
    }
    ConversionRun(host, row, form, sourceDir).run();
}

} // namespace pelorin
