/*
 * Builds WMF and EMF byte streams in memory, record by record, for tests. Each builder appends
 * little-endian records to a private body through the put helpers. finish then writes a header
 * before that body and an end record after it, taking sizes and counts from what was appended.
 * record, raw and ints return the builder so calls chain, and finish leaves the body unchanged.
 * finishPlaceable puts a bounds header with its checksum in front of the plain WMF.
 */
#pragma once
// Small WMF and EMF files made in code, record by record, for tests whose drawing
// can be stated exactly.

#include <QByteArray>
#include <QRect>
#include <QtEndian>

#include <cstring>

#include <initializer_list>

namespace pelorin::test {

inline void putU16(QByteArray &out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

inline void putU32(QByteArray &out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

// Stores the float's bit pattern unchanged as a little-endian dword, so EMF payloads can carry
// float values.
inline void putF32(QByteArray &out, float v)
{
    quint32 bits;
    std::memcpy(&bits, &v, 4);
    putU32(out, bits);
}

// Packs red into the low byte and blue into bits 16 to 23, so rgb(1, 2, 3) is 0x030201.
inline quint32 rgb(int r, int g, int b)
{
    return quint32(r) | (quint32(g) << 8) | (quint32(b) << 16);
}

class WmfBuilder
{
public:
    // A record with 16-bit parameters in file order.
    WmfBuilder &record(quint16 function, std::initializer_list<int> params)
    {
        // The size in words counts the two-word size field and the one-word function, so two
        // parameters give 5 words, which is 10 bytes; each parameter is cut to 16 bits, so -1 is
        // stored as 0xFFFF.
        putU32(mBody, quint32(3 + params.size()));
        putU16(mBody, function);
        for (int p : params)
            putU16(mBody, quint16(p));
        return *this;
    }
    // A record with raw parameter bytes (padded to whole words).
    WmfBuilder &raw(quint16 function, QByteArray params)
    {
        if (params.size() % 2)
            params.append('\0');
        // Three parameter bytes are padded to four, so the record is 3 + 2 = 5 words.
        putU32(mBody, quint32(3 + params.size() / 2));
        putU16(mBody, function);
        mBody.append(params);
        return *this;
    }
    // Split a 32-bit value such as an rgb() colour into the two words a parameter list takes:
    // rgb(255, 0, 0) gives lo 255 and hi 0.
    static int lo(quint32 v) { return int(v & 0xFFFF); }
    static int hi(quint32 v) { return int(v >> 16); }

    QByteArray finish(int objects = 8) const
    {
        QByteArray out;
        putU16(out, 1);
        putU16(out, 9);
        putU16(out, 0x0300);
        // The size in words covers the 18-byte header written here, the body and the 6-byte end
        // record, so an empty body gives (18 + 0 + 6) / 2 = 12.
        putU32(out, quint32((18 + mBody.size() + 6) / 2));
        putU16(out, quint16(objects));
        putU32(out, 0);
        putU16(out, 0);
        out.append(mBody);
        putU32(out, 3);
        putU16(out, 0);
        return out;
    }
    QByteArray finishPlaceable(QRect bounds, int unitsPerInch, int objects = 8) const
    {
        QByteArray out;
        putU32(out, 0x9AC6CDD7);
        putU16(out, 0);
        putU16(out, quint16(bounds.left()));
        putU16(out, quint16(bounds.top()));
        // QRect's right and bottom are inclusive, so one is added: QRect(0, 0, 100, 50) stores 100
        // and 50.
        putU16(out, quint16(bounds.right() + 1));
        putU16(out, quint16(bounds.bottom() + 1));
        putU16(out, quint16(unitsPerInch));
        putU32(out, 0);
        quint16 sum = 0;
        // The checksum is the XOR of the ten words written so far, which is the whole 20-byte
        // prefix before it.
        for (int i = 0; i < 10; ++i)
            sum ^= qFromLittleEndian<quint16>(out.constData() + 2 * i);
        putU16(out, sum);
        return out + finish(objects);
    }

private:
    QByteArray mBody;
};

class EmfBuilder
{
public:
    EmfBuilder &record(quint32 type, const QByteArray &payload)
    {
        putU32(mBody, type);
        putU32(mBody, quint32(8 + payload.size()));
        mBody.append(payload);
        ++mRecords;
        return *this;
    }
    EmfBuilder &ints(quint32 type, std::initializer_list<qint32> values)
    {
        QByteArray payload;
        for (qint32 v : values)
            putU32(payload, quint32(v));
        return record(type, payload);
    }

    // frame in hundredths of a millimetre; the reference device has 1 pixel per 0.1 mm.
    QByteArray finish(QRect frame01mm) const
    {
        QByteArray header;
        putU32(header, 1);
        putU32(header, 88);
        // Device bounds are the frame divided by ten, one pixel per 0.1 mm, so a 1000 x 500 frame
        // gives 100 x 50; the frame's right and bottom below are exclusive.
        for (int v : {0, 0, frame01mm.width() / 10, frame01mm.height() / 10})
            putU32(header, quint32(v));
        for (int v : {frame01mm.left(), frame01mm.top(), frame01mm.left() + frame01mm.width(),
                      frame01mm.top() + frame01mm.height()})
            putU32(header, quint32(v));
        putU32(header, 0x464D4520);
        putU32(header, 0x10000);
        // The byte and record counts include the header and the closing 20-byte record, hence 88 +
        // body + 20 and mRecords + 2.
        putU32(header, quint32(88 + mBody.size() + 20));
        putU32(header, quint32(mRecords + 2));
        putU16(header, 16);
        putU16(header, 0);
        putU32(header, 0);
        putU32(header, 0);
        putU32(header, 0);
        putU32(header, 10000); // device: 10000 x 10000 pixels
        putU32(header, 10000);
        putU32(header, 1000); // over 1000 x 1000 mm
        putU32(header, 1000);
        QByteArray out = header + mBody;
        putU32(out, 14); // EOF
        putU32(out, 20);
        putU32(out, 0);
        putU32(out, 0);
        putU32(out, 20);
        return out;
    }

private:
    QByteArray mBody;
    int mRecords = 0;
};

} // namespace pelorin::test
