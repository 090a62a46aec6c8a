/*
 * Wraps the SANE library: it is started once per process, and listing and opening devices report
 * SANE status as text. An open device reads and writes its options by index, through descriptors
 * translated into ScanOption. runScan loops over frames and feeds each read into a
 * ScanImageBuilder. startScan runs it on a worker thread and hands the result back through a
 * queued call that clears mScanning and emits finished; scan runs it on the caller's thread. Reads
 * poll mCancel, and the destructor sets it and waits for the worker before closing the handle.
 */
#include "acquire/scandevice.h"

#include "acquire/scanimagebuilder.h"

#include <QtConcurrent/QtConcurrentRun>

#include <sane/sane.h>

#include <cstring>
#include <mutex>
#include <new>
#include <optional>
#include <vector>

namespace pelorin {

namespace {

// Bytes asked of the device per read: large enough that the per-call cost vanishes.
constexpr int kReadChunk = 256 * 1024;

// The message comes from sane_strstatus, converted from the local 8-bit encoding.
QString statusText(SANE_Status status)
{
    return QString::fromLocal8Bit(sane_strstatus(status));
}

// Starts the library once per process. Returns its text when that failed.
QString ensureLibrary()
{
    // status is static, so a failed sane_init is not retried: every later call returns the same
    // text.
    static std::once_flag once;
    static SANE_Status status = SANE_STATUS_GOOD;
    std::call_once(once, [] {
        SANE_Int version = 0;
        status = sane_init(&version, nullptr);
    });
    return status == SANE_STATUS_GOOD ? QString() : statusText(status);
}

QString text(SANE_String_Const s)
{
    return s ? QString::fromUtf8(s) : QString();
}

SANE_Handle handleOf(void *handle)
{
    return static_cast<SANE_Handle>(handle);
}

// For INT and FIXED options, count is the number of words in the value, at least 1: a 12-byte
// value with 4-byte words gives 3. Every other type counts 1.
ScanOption describe(int index, const SANE_Option_Descriptor &d)
{
    ScanOption o;
    o.index = index;
    o.name = text(d.name);
    o.title = text(d.title);
    o.description = text(d.desc);
    o.type = ScanOption::Type(int(d.type));
    o.unit = ScanOption::Unit(int(d.unit));
    o.count = (d.type == SANE_TYPE_INT || d.type == SANE_TYPE_FIXED) ? std::max(1, int(d.size / sizeof(SANE_Word))) : 1;
    o.active = SANE_OPTION_IS_ACTIVE(d.cap);
    o.settable = SANE_OPTION_IS_SETTABLE(d.cap);
    o.advanced = (d.cap & SANE_CAP_ADVANCED) != 0;
    o.automatic = (d.cap & SANE_CAP_AUTOMATIC) != 0;
    const bool fixed = d.type == SANE_TYPE_FIXED;
    // FIXED words go through SANE_UNFIX; the others are taken as plain integers.
    auto number = [fixed](SANE_Word w) { return fixed ? SANE_UNFIX(w) : double(w); };
    switch (d.constraint_type) {
    case SANE_CONSTRAINT_RANGE:
        // A null constraint pointer leaves the option without a constraint.
        if (d.constraint.range) {
            o.constraint = ScanOption::Constraint::Range;
            o.minimum = number(d.constraint.range->min);
            o.maximum = number(d.constraint.range->max);
            o.step = number(d.constraint.range->quant);
        }
        break;
    case SANE_CONSTRAINT_WORD_LIST:
        if (d.constraint.word_list) {
            o.constraint = ScanOption::Constraint::WordList;
            // The first word of the list is its length: {3, 100, 200, 300} yields three values.
            for (int i = 1; i <= d.constraint.word_list[0]; ++i)
                o.words.append(number(d.constraint.word_list[i]));
        }
        break;
    case SANE_CONSTRAINT_STRING_LIST:
        if (d.constraint.string_list) {
            o.constraint = ScanOption::Constraint::StringList;
            // The string list ends at a null pointer.
            for (const SANE_String_Const *s = d.constraint.string_list; *s; ++s)
                o.strings.append(text(*s));
        }
        break;
    default:
        break;
    }
    return o;
}

// Formats not listed here make runScan fail with a readable message.
std::optional<ScanFrameFormat::Kind> frameKind(SANE_Frame frame)
{
    switch (frame) {
    case SANE_FRAME_GRAY:
        return ScanFrameFormat::Kind::Gray;
    case SANE_FRAME_RGB:
        return ScanFrameFormat::Kind::Rgb;
    case SANE_FRAME_RED:
        return ScanFrameFormat::Kind::Red;
    case SANE_FRAME_GREEN:
        return ScanFrameFormat::Kind::Green;
    case SANE_FRAME_BLUE:
        return ScanFrameFormat::Kind::Blue;
    default:
        return std::nullopt;
    }
}

} // namespace

// On failure the error text is set and the device list stays empty. SANE_FALSE asks for remote
// devices as well as local ones.
ScanDeviceList listScanDevices()
{
    ScanDeviceList list;
    list.error = ensureLibrary();
    if (!list.error.isEmpty())
        return list;
    const SANE_Device **devices = nullptr;
    const SANE_Status status = sane_get_devices(&devices, SANE_FALSE);
    if (status != SANE_STATUS_GOOD) {
        list.error = statusText(status);
        return list;
    }
    // A null device array is treated as no devices.
    for (int i = 0; devices && devices[i]; ++i)
        list.devices.append(
            {text(devices[i]->name), text(devices[i]->vendor), text(devices[i]->model), text(devices[i]->type)});
    return list;
}

// *error is always written. It stays empty on success, because ensureLibrary then returns an empty
// string and nothing overwrites it.
std::unique_ptr<ScanDevice> ScanDevice::open(const QString &name, QString *error)
{
    *error = ensureLibrary();
    if (!error->isEmpty())
        return {};
    SANE_Handle handle = nullptr;
    const SANE_Status status = sane_open(name.toUtf8().constData(), &handle);
    if (status != SANE_STATUS_GOOD) {
        *error = statusText(status);
        return {};
    }
    return std::unique_ptr<ScanDevice>(new ScanDevice(name, handle));
}

ScanDevice::ScanDevice(QString name, void *handle) : mName(std::move(name)), mHandle(handle) {}

// Cancel is raised first so a running scan stops at its next poll. The worker is finished before
// the handle it uses is closed.
ScanDevice::~ScanDevice()
{
    mCancel = true;
    mWorker.waitForFinished();
    sane_close(handleOf(mHandle));
}

// Option 0 holds the number of options, so the loop starts at 1. Null descriptors are skipped, so
// a position in the list need not equal the option's index.
QList<ScanOption> ScanDevice::options() const
{
    QList<ScanOption> list;
    SANE_Int count = 0;
    if (sane_control_option(handleOf(mHandle), 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD)
        return list;
    for (int i = 1; i < count; ++i) {
        if (const SANE_Option_Descriptor *d = sane_get_option_descriptor(handleOf(mHandle), i))
            list.append(describe(i, *d));
    }
    return list;
}

// Every call re-reads all descriptors. An unknown name gives index -1.
ScanOption ScanDevice::option(const QString &name) const
{
    for (const ScanOption &o : options())
        if (o.name == name)
            return o;
    ScanOption none;
    none.index = -1;
    return none;
}

// Inactive options, buttons, groups and options with no size give an invalid QVariant.
QVariant ScanDevice::value(int index) const
{
    const SANE_Option_Descriptor *d = sane_get_option_descriptor(handleOf(mHandle), index);
    if (!d || !SANE_OPTION_IS_ACTIVE(d->cap) || d->type == SANE_TYPE_BUTTON || d->type == SANE_TYPE_GROUP ||
        d->size <= 0)
        return {};
    // The extra zero byte keeps a string terminated even when the device fills all d->size bytes.
    std::vector<char> buffer(size_t(d->size) + 1, 0);
    if (sane_control_option(handleOf(mHandle), index, SANE_ACTION_GET_VALUE, buffer.data(), nullptr) !=
        SANE_STATUS_GOOD)
        return {};
    if (d->type == SANE_TYPE_STRING)
        return QString::fromUtf8(buffer.data());
    // Words are copied out with memcpy rather than read through a cast of the char buffer.
    std::vector<SANE_Word> words(size_t(d->size) / sizeof(SANE_Word));
    std::memcpy(words.data(), buffer.data(), words.size() * sizeof(SANE_Word));
    auto one = [d](SANE_Word w) -> QVariant {
        switch (d->type) {
        case SANE_TYPE_BOOL:
            return w != SANE_FALSE;
        case SANE_TYPE_FIXED:
            return SANE_UNFIX(w);
        default:
            return int(w);
        }
    };
    // A single word returns a scalar; more return a list, so a four-word option yields a
    // QVariantList of four.
    if (words.size() == 1)
        return one(words[0]);
    QVariantList list;
    for (SANE_Word w : words)
        list.append(one(w));
    return list;
}

QVariant ScanDevice::value(const QString &name) const
{
    const ScanOption o = option(name);
    return o.index < 0 ? QVariant() : value(o.index);
}

OptionResult ScanDevice::setValue(int index, const QVariant &value)
{
    OptionResult result;
    const SANE_Option_Descriptor *d = sane_get_option_descriptor(handleOf(mHandle), index);
    if (!d) {
        result.error = statusText(SANE_STATUS_INVAL);
        return result;
    }
    // The buffer holds at least one word, plus a terminating zero byte.
    std::vector<char> buffer(size_t(std::max<SANE_Int>(d->size, sizeof(SANE_Word))) + 1, 0);
    switch (d->type) {
    case SANE_TYPE_STRING: {
        const QByteArray bytes = value.toString().toUtf8();
        // The string and its terminator must fit in d->size: a size of 8 allows 7 bytes.
        if (bytes.size() >= d->size) {
            result.error = statusText(SANE_STATUS_INVAL);
            return result;
        }
        std::memcpy(buffer.data(), bytes.constData(), size_t(bytes.size()));
        break;
    }
    case SANE_TYPE_BOOL:
    case SANE_TYPE_INT:
    case SANE_TYPE_FIXED: {
        auto word = [d](const QVariant &v) -> SANE_Word {
            if (d->type == SANE_TYPE_BOOL)
                return v.toBool() ? SANE_TRUE : SANE_FALSE;
            if (d->type == SANE_TYPE_FIXED)
                return SANE_FIX(v.toDouble());
            // INT values are rounded: 2.6 becomes 3.
            return SANE_Word(qRound(v.toDouble()));
        };
        const size_t count = std::max<size_t>(1, size_t(d->size) / sizeof(SANE_Word));
        const QVariantList list = value.typeId() == QMetaType::QVariantList ? value.toList() : QVariantList();
        for (size_t i = 0; i < count; ++i) {
            // A list shorter than count repeats its last element: count 3 with {1, 2} writes 1, 2,
            // 2. A non-list value fills every slot.
            const SANE_Word w = word(list.isEmpty() ? value : list.value(qsizetype(i), list.constLast()));
            std::memcpy(buffer.data() + i * sizeof(SANE_Word), &w, sizeof w);
        }
        break;
    }
    // A button is pressed with a null value pointer.
    case SANE_TYPE_BUTTON:
        break;
    case SANE_TYPE_GROUP:
        result.error = statusText(SANE_STATUS_INVAL);
        return result;
    }
    SANE_Int info = 0;
    const SANE_Status status = sane_control_option(handleOf(mHandle), index, SANE_ACTION_SET_VALUE,
                                                   d->type == SANE_TYPE_BUTTON ? nullptr : buffer.data(), &info);
    if (status != SANE_STATUS_GOOD)
        result.error = statusText(status);
    // reloadOptions tells the caller the descriptors may have changed, so any cached ScanOption
    // list should be read again.
    result.reloadOptions = (info & SANE_INFO_RELOAD_OPTIONS) != 0;
    result.inexact = (info & SANE_INFO_INEXACT) != 0;
    return result;
}

OptionResult ScanDevice::setValue(const QString &name, const QVariant &value)
{
    const ScanOption o = option(name);
    if (o.index < 0) {
        OptionResult result;
        result.error = statusText(SANE_STATUS_UNSUPPORTED);
        return result;
    }
    return setValue(o.index, value);
}

// Only the reload flag is reported here; the inexact flag is not.
OptionResult ScanDevice::setAutomatic(int index)
{
    OptionResult result;
    SANE_Int info = 0;
    const SANE_Status status = sane_control_option(handleOf(mHandle), index, SANE_ACTION_SET_AUTO, nullptr, &info);
    if (status != SANE_STATUS_GOOD)
        result.error = statusText(status);
    result.reloadOptions = (info & SANE_INFO_RELOAD_OPTIONS) != 0;
    return result;
}

// Refuses to start while a scan is running. mResult is cleared, so a stale result is never read
// after finished.
bool ScanDevice::startScan()
{
    if (mScanning)
        return false;
    mScanning = true;
    mCancel = false;
    mResult = {};
    // The worker uses this, which the destructor keeps valid by waiting on mWorker.
    mWorker = QtConcurrent::run([this] {
        ScanResult result;
        try {
            result = runScan();
        } catch (const std::bad_alloc &) {
            sane_cancel(handleOf(mHandle));
            result.error = QStringLiteral("There is not enough memory for the scan");
        } catch (...) {
            sane_cancel(handleOf(mHandle));
            result.error = QStringLiteral("The scan broke off");
        }
        // The queued call runs on this object's thread. That is where mResult and mScanning change
        // and finished is emitted.
        QMetaObject::invokeMethod(
            this,
            [this, result = std::move(result)]() mutable {
                mResult = std::move(result);
                mScanning = false;
                emit finished();
            },
            Qt::QueuedConnection);
    });
    return true;
}

// Runs synchronously and does not consult or set mScanning.
ScanResult ScanDevice::scan()
{
    mCancel = false;
    return runScan();
}

ScanResult ScanDevice::runScan()
{
    const SANE_Handle handle = handleOf(mHandle);
    // Reset to -1 so the first computed percent differs from it and is emitted.
    mLastPercent = -1;
    ScanResult result;
    // A cancel gives Cancelled with no text; any other status gives Failed with SANE's text. Both
    // cancel the device first.
    auto fail = [&](SANE_Status status) {
        sane_cancel(handle);
        result.status = status == SANE_STATUS_CANCELLED ? ScanResult::Status::Cancelled : ScanResult::Status::Failed;
        result.error = status == SANE_STATUS_CANCELLED ? QString() : statusText(status);
        return result;
    };
    auto failWith = [&](const QString &why) {
        sane_cancel(handle);
        result.status = ScanResult::Status::Failed;
        result.error = why;
        return result;
    };

    ScanImageBuilder builder;
    std::vector<char> scratch;
    for (int frame = 0;; ++frame) {
        if (mCancel)
            return fail(SANE_STATUS_CANCELLED);
        const SANE_Status started = sane_start(handle);
        if (started != SANE_STATUS_GOOD)
            return fail(started);
        SANE_Parameters p{};
        const SANE_Status got = sane_get_parameters(handle, &p);
        if (got != SANE_STATUS_GOOD)
            return fail(got);
        const auto kind = frameKind(p.format);
        if (!kind)
            return failWith(QStringLiteral("The scanner delivers its picture in a form this program cannot read"));
        const QString refused =
            builder.beginFrame({*kind, p.bytes_per_line, p.pixels_per_line, p.lines > 0 ? p.lines : -1, p.depth});
        if (!refused.isEmpty())
            return failWith(refused);
        // Three single-colour frames share the progress; a grey or colour frame has it all.
        const bool separate = *kind != ScanFrameFormat::Kind::Gray && *kind != ScanFrameFormat::Kind::Rgb;
        const int frames = separate ? 3 : 1;
        // The frame index is capped at 2. For example, frame 1 (green) half received gives (100 +
        // 50) / 3 = 50 percent.
        const int done = separate ? std::min(frame, 2) : 0;
        for (;;) {
            if (mCancel)
                return fail(SANE_STATUS_CANCELLED);
            int room = 0;
            char *target = builder.reserve(kReadChunk, &room);
            // With an unknown line count, a null target means the builder cannot grow, so the scan
            // is refused. With a known count, the read goes to the discard path below.
            if (!target && p.lines <= 0)
                return failWith(QStringLiteral("The scan is too large"));
            const bool discard = room <= 0; // more than the device announced: read and drop it
            if (discard) {
                scratch.resize(kReadChunk);
                target = scratch.data();
                room = kReadChunk;
            }
            SANE_Int length = 0;
            const SANE_Status status = sane_read(handle, reinterpret_cast<SANE_Byte *>(target), room, &length);
            // EOF ends this frame, not the scan.
            if (status == SANE_STATUS_EOF)
                break;
            if (status != SANE_STATUS_GOOD)
                return fail(status);
            if (!discard)
                builder.commit(length);
            if (const qint64 expected = builder.expected(); expected > 0) {
                const int percent = int((done * 100 + builder.received() * 100 / expected) / frames);
                // exchange makes sure the same percent is emitted only once.
                if (mLastPercent.exchange(percent) != percent)
                    emit progress(percent);
            }
        }
        // last_frame ends the loop; otherwise sane_start is called again for the next frame.
        if (p.last_frame)
            break;
        if (frame >= 2 && separate)
            break; // a device that never ends its frames
    }
    // Cancelling after the last frame returns the device to idle before the image is taken.
    sane_cancel(handle);
    result.image = builder.takeImage();
    // When no image could be built, the result carries this error text instead of the Done status.
    if (result.image.isNull()) {
        result.error = QStringLiteral("The scanner delivered no picture");
        return result;
    }
    result.status = ScanResult::Status::Done;
    return result;
}

} // namespace pelorin
