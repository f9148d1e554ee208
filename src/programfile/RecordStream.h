// The field encodings of program files: little-endian Integer (16-bit),
// Long (32-bit) and Double (IEEE 754), and String as a 16-bit length followed
// by that many Windows-1252 bytes. Dates are Doubles in the OLE form.
#pragma once

#include "programfile/FileLimits.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <bit>
#include <cstring>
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

enum class FieldType : quint8 { Integer, Long, Double, String };

// Whether a cell can be written into a field of a type, as RecordWriter::Field
// writes it: a number field takes a blank or what the conversion rules turn
// into its type (Integer -32,768 to 32,767, Long the 32-bit range), a String
// field a text of at most MaxStringBytes bytes.
enum class FieldFit : quint8 { Fits, TooLong, NotANumber, BelowRange, AboveRange };
FieldFit FitOf(FieldType t, const QVariant& cell);
// The smallest and largest number a number field holds (Double: none).
std::pair<double, double> FieldRange(FieldType t);

class RecordWriter {
public:
    // Every field reaches out as it is written.
    explicit RecordWriter(QByteArray& out) : out_(out) {}
    // The fields gather in the writer's own buffer and reach out at Settle()
    // (and when the writer goes): for large outputs, written in sections.
    enum Gathering { Gather };
    RecordWriter(QByteArray& out, Gathering) : out_(out), gather_(true) {}
    ~RecordWriter();
    RecordWriter(const RecordWriter&) = delete;
    RecordWriter& operator=(const RecordWriter&) = delete;

    // Appends the gathered bytes to out.
    void Settle();

    void Integer(qint16 v) { put(&v, 2); }
    void Long(qint32 v) { put(&v, 4); }
    void Double(double v) { put(&v, 8); }
    // Refuses (RecordWriteError) a text of more than MaxStringBytes bytes.
    void String(const QString& s);
    void Bytes(const QByteArray& b)
    {
        Settle();
        out_.append(b);
    }

    // A cell as the field type: numbers by the runtime's conversion rules
    // (Empty is 0; a text that is not a number throws legacy::ConversionError).
    void Field(FieldType t, const QVariant& cell);

    // Record header: type, version, 0, count, netlist index, "".
    void Header(qint16 type, qint16 version, qint32 count, qint16 netlistIndex);

private:
    void put(const void* p, qsizetype n)
    {
        // The platforms this builds for are little-endian, as the format is.
        static_assert(std::endian::native == std::endian::little);
        if (!gather_) {
            out_.append(static_cast<const char*>(p), n);
            return;
        }
        std::memcpy(room(n), p, size_t(n));
        used_ += size_t(n);
    }
    // Room for n more bytes in the gathering buffer.
    char* room(qsizetype n)
    {
        if (buffer_.size() - used_ < size_t(n)) grow(size_t(n));
        return buffer_.data() + used_;
    }
    void grow(size_t n);

    QByteArray& out_;
    bool gather_ = false;
    std::vector<char> buffer_;
    size_t used_ = 0;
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
    // that recur in every netlist): each is decoded once and shared. Each
    // entry keeps its bytes, so a look-up reads the entry alone; the table is
    // open-addressed with a cheap unseeded hash, as its keys come from one
    // file only.
    static constexpr quint16 ShareMaxLength = 24;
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
