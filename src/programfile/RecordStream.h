// The field encodings of program files: little-endian Integer (16-bit),
// Long (32-bit) and Double (IEEE 754), and String as a 16-bit length followed
// by that many Windows-1252 bytes. Dates are Doubles in the OLE form.
#pragma once

#include "platform/lastingtext.h"
#include "programfile/FileLimits.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <bit>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace programfile {

// A read past the end of the data, or a field that cannot be what it claims.
class RecordReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A value that cannot be stored in its field.
class RecordWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A text holding a character the file cannot hold: written, it would be
// read back changed. where names its place as the writer knows it.
class UnstorableTextError : public RecordWriteError {
public:
    explicit UnstorableTextError(QString t) : RecordWriteError("a character the file cannot hold"), text(std::move(t)) {}
    QString text;
    QString where;
    // Adds the place around the one known so far ("netlist "A"" + "row 3").
    void Within(const QString& place) { where = where.isEmpty() ? place : place + QStringLiteral(", ") + where; }
};

enum class FieldType : quint8 { Integer, Long, Double, String };

// Whether a cell can be written into a field of a type, as RecordWriter::Field
// writes it: a number field takes a blank or what the conversion rules turn
// into its type (Integer -32,768 to 32,767, Long the 32-bit range), a String
// field a text of at most MaxStringBytes bytes.
enum class FieldFit : quint8 { Fits, TooLong, NotANumber, BelowRange, AboveRange, Unstorable };
FieldFit FitOf(FieldType t, const QVariant& cell);
// The smallest and largest number a number field holds (Double: none).
std::pair<double, double> FieldRange(FieldType t);

// The fields gather in the writer's buffer and are handed on to the output
// in sections: when more than a section's bytes have gathered, at Settle()
// and when the writer goes.
class RecordWriter {
public:
    // Where the bytes go: data and size of the next bytes of the output.
    using Sink = std::function<void(const char* data, qsizetype size)>;
    // Sections of one field: every field is in out as soon as it is written
    // (streams made by hand and read as they grow).
    explicit RecordWriter(QByteArray& out);
    static constexpr size_t SectionBytes = 64 * 1024;
    // Sections of about section bytes handed to sink (a file: the buffer
    // stays small and warm however large the output grows).
    explicit RecordWriter(Sink sink, size_t section = SectionBytes);
    ~RecordWriter();
    RecordWriter(const RecordWriter&) = delete;
    RecordWriter& operator=(const RecordWriter&) = delete;

    // Hands the gathered bytes on.
    void Settle();
    // Forgets the gathered bytes (an output abandoned).
    void Drop() { used_ = 0; }

    void Integer(qint16 v) { put(&v, 2); }
    void Long(qint32 v) { put(&v, 4); }
    void Double(double v) { put(&v, 8); }
    // Refuses (RecordWriteError) a text of more than MaxStringBytes bytes,
    // and (UnstorableTextError) one holding a character the file cannot hold.
    void String(const QString& s);
    // Bytes already in the form of the output (a field written once and
    // repeated, a compiled program).
    void Bytes(const char* p, qsizetype n)
    {
        if (size_t(n) <= SectionBytes) put(p, n);
        else handOn(p, n);
    }
    void Bytes(const QByteArray& b) { Bytes(b.constData(), b.size()); }

    // A cell as the field type: numbers by the runtime's conversion rules
    // (Empty is 0; a text that is not a number throws legacy::ConversionError).
    void Field(FieldType t, const QVariant& cell);

    // The last text a column wrote, for Field(t, cell, memo).
    struct TextMemo {
        const QChar* data = nullptr;
        qsizetype size = -1;
        size_t at = 0;  // its place in the output, from the first byte
    };
    // The same for a cell that stays unchanged while the writer writes (a
    // cell of a row store): a text that shares its characters with the one
    // memo names takes the bytes written for it, without encoding it again.
    void Field(FieldType t, const QVariant& cell, TextMemo& memo);

    // Record header: type, version, 0, count, netlist index, "".
    void Header(qint16 type, qint16 version, qint32 count, qint16 netlistIndex);

private:
    void put(const void* p, qsizetype n)
    {
        // The platforms this builds for are little-endian, as the format is.
        static_assert(std::endian::native == std::endian::little);
        std::memcpy(room(n), p, size_t(n));
        used_ += size_t(n);
        if (used_ > section_) Settle();
    }
    // Room for n more bytes in the buffer.
    char* room(qsizetype n)
    {
        if (buffer_.size() - used_ < size_t(n)) grow(size_t(n));
        return buffer_.data() + used_;
    }
    void grow(size_t n);
    // Hands the gathered bytes on, then n bytes at p.
    void handOn(const char* p, qsizetype n);
    // Writes the length and the bytes of s; false when the text is too long.
    bool encode(const QString& s);

    Sink sink_;
    // The gathered bytes reach out when there are more than this many.
    size_t section_;
    std::vector<char> buffer_;
    size_t used_ = 0;
    size_t handed_ = 0;  // bytes handed on so far
};

class RecordReader {
public:
    RecordReader(const char* data, qsizetype size) : data_(data), size_(size) {}

    qint16 Integer() { return get<qint16>(); }
    qint32 Long() { return get<qint32>(); }
    double Double() { return get<double>(); }
    // The length is an unsigned 16-bit number; a text longer than
    // MaxStringBytes, which no save could write back, is refused (RecordReadError).
    QString String();
    // Reads a text into into; a text into already holds (the same field of
    // the row before, most often) leaves it as it is.
    void String(QString& into);
    // The same for a text that was decoded from source (the length and bytes
    // of an earlier text of this data, or null): the same length and bytes
    // again leave into as it is, without looking at it; otherwise into is
    // decoded and source becomes the text's place.
    void String(QString& into, const char*& source);
    QVariant Field(FieldType t);

    qsizetype Position() const { return pos_; }
    qsizetype Remaining() const { return size_ - pos_; }
    bool AtEnd() const { return pos_ >= size_; }
    const char* Here() const { return data_ + pos_; }

private:
    template <typename T>
    T get()
    {
        need(sizeof(T));
        T v;
        std::memcpy(&v, data_ + pos_, sizeof(T));
        pos_ += qsizetype(sizeof(T));
        return v;
    }
    void need(qsizetype n) const
    {
        if (n > size_ - pos_) throw RecordReadError("unexpected end of file");
    }

    // Short texts repeat a great deal (colours, connectors, pins, wire names
    // that recur in every netlist): each is decoded once and shared, as a
    // lasting text (lastingtext.h). Each
    // entry keeps its bytes, so a look-up reads the entry alone; the table is
    // open-addressed with a cheap unseeded hash, as its keys come from one
    // file only.
    static constexpr quint16 ShareMaxLength = quint16(lastingtext::MaxLength);  // a byte a character
    struct SharedText {
        quint32 hash = 0;
        quint16 length = 0;
        bool used = false;
        char bytes[ShareMaxLength];
        QString text;
    };
    QString text(const char* bytes, quint16 n);
    static constexpr size_t ShareMaxEntries = 1 << 16;
    QString shared(const char* bytes, quint16 n);

    const char* data_;
    qsizetype size_;
    qsizetype pos_ = 0;
    std::vector<SharedText> slots_;
    size_t used_ = 0;
};

struct RecordHeader {
    qint16 type = 0;
    qint16 version = 0;
    qint16 reserved = 0;
    qint16 count = 0;
    qint16 netlistIndex = 0;
    QString text;
};

RecordHeader ReadHeader(RecordReader& r);

}  // namespace programfile
