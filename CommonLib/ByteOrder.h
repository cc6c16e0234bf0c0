// Binary files and receiver packets are little-endian and read and written field by field,
// never by copying a C++ struct (a 44-byte track point on disk is not 44 bytes in memory).
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <utility>
#include <vector>

static_assert(std::endian::native == std::endian::little,
              "field codecs assume a little-endian host; add byte swapping for others");

namespace le {

// The fields every writer offers, over a sink that takes the bytes.
template <typename Sink>
class FieldWriter {
public:
    void I8(int8_t v) { sink_.Put(&v, 1); }
    void U8(uint8_t v) { sink_.Put(&v, 1); }
    void I16(int16_t v) { sink_.Put(&v, 2); }
    void U16(uint16_t v) { sink_.Put(&v, 2); }
    void I32(int32_t v) { sink_.Put(&v, 4); }
    void U32(uint32_t v) { sink_.Put(&v, 4); }
    void F32(float v) { sink_.Put(&v, 4); }
    void F64(double v) { sink_.Put(&v, 8); }
    void Bytes(const void* p, size_t n) { sink_.Put(p, n); }
    void Zeros(size_t n) { sink_.Fill(n); }
    // A fixed-size text field: the bytes of `text` up to `size`, the rest NUL.
    void Text(const char* text, size_t size) {
        size_t n = text ? strnlen(text, size) : 0;
        sink_.Put(text, n);
        sink_.Fill(size - n);
    }

protected:
    template <typename... A>
    explicit FieldWriter(A&&... a) : sink_{std::forward<A>(a)...} {}
    Sink sink_;
};

struct VectorSink {
    std::vector<uint8_t>& out;
    void Put(const void* p, size_t n) {
        auto b = static_cast<const uint8_t*>(p);
        out.insert(out.end(), b, b + n);
    }
    void Fill(size_t n) { out.insert(out.end(), n, 0); }
};

// Writes into a buffer sized beforehand; a write past its end is dropped and ok() turns false.
struct SpanSink {
    std::span<uint8_t> out;
    size_t pos = 0;
    bool ok = true;
    bool Room(size_t n) { return ok = ok && n <= out.size() - pos; }
    void Put(const void* p, size_t n) {
        if (!Room(n)) return;
        if (n) std::memcpy(out.data() + pos, p, n);
        pos += n;
    }
    void Fill(size_t n) {
        if (!Room(n)) return;
        std::memset(out.data() + pos, 0, n);
        pos += n;
    }
};

// Appends fields to a byte buffer.
class Writer : public FieldWriter<VectorSink> {
public:
    explicit Writer(std::vector<uint8_t>& out) : FieldWriter(out) {}
};

// Fills a buffer of known size field by field, without a call per field into the vector; for
// large records (a native data file is written this way).
class SpanWriter : public FieldWriter<SpanSink> {
public:
    explicit SpanWriter(std::span<uint8_t> out) : FieldWriter(out) {}
    bool ok() const { return sink_.ok; }
    size_t position() const { return sink_.pos; }
};

// Reads fields from a byte span; every read is bounds-checked. After a failed read `ok()`
// stays false and every later read yields 0, so a decoder can read a whole record and check
// once at the end.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> in) : in_(in) {}

    int8_t I8() { return Get<int8_t>(); }
    uint8_t U8() { return Get<uint8_t>(); }
    int16_t I16() { return Get<int16_t>(); }
    uint16_t U16() { return Get<uint16_t>(); }
    int32_t I32() { return Get<int32_t>(); }
    uint32_t U32() { return Get<uint32_t>(); }
    float F32() { return Get<float>(); }
    double F64() { return Get<double>(); }
    bool Bytes(void* dst, size_t n) {
        if (!Has(n)) return Fail(dst, n);
        std::memcpy(dst, in_.data() + pos_, n);
        pos_ += n;
        return true;
    }
    // Copies a fixed-size text field into `dst` of `dstSize` bytes, always NUL-terminated.
    bool Text(char* dst, size_t dstSize, size_t fieldSize) {
        if (!Has(fieldSize)) return Fail(dst, dstSize);
        const char* src = reinterpret_cast<const char*>(in_.data() + pos_);
        size_t n = strnlen(src, fieldSize);
        if (n > dstSize - 1) n = dstSize - 1;
        std::memcpy(dst, src, n);
        std::memset(dst + n, 0, dstSize - n);
        pos_ += fieldSize;
        return true;
    }
    bool Skip(size_t n) {
        if (!Has(n)) return ok_ = false;
        pos_ += n;
        return true;
    }

    bool ok() const { return ok_; }
    size_t position() const { return pos_; }
    size_t remaining() const { return in_.size() - pos_; }
    bool Has(size_t n) const { return ok_ && n <= in_.size() - pos_; }

private:
    template <typename T>
    T Get() {
        T v{};
        if (!Has(sizeof(T))) {
            ok_ = false;
            return v;
        }
        std::memcpy(&v, in_.data() + pos_, sizeof(T));
        pos_ += sizeof(T);
        return v;
    }
    bool Fail(void* dst, size_t n) {
        if (dst && n) std::memset(dst, 0, n);
        ok_ = false;
        return false;
    }

    std::span<const uint8_t> in_;
    size_t pos_ = 0;
    bool ok_ = true;
};

}  // namespace le
