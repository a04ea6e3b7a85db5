// DEFLATE decoding (RFC 1951) inside gzip members (RFC 1952). Huffman codes are decoded through a
// table of the next kFastBits bits; longer codes take the canonical walk over the code counts.
#include "volnav/inflate.h"

#include <array>
#include <cstring>

namespace volmira::volnav {

namespace {

constexpr int kMaxBits = 15;
constexpr int kFastBits = 10;
// A match can reach 32768 bytes back at most, so that much output is kept in front of the new
// chunk when the buffer is reused.
constexpr size_t kWindow = 32768;      // the farthest a match can reach back
constexpr size_t kChunk = 256 * 1024;  // output produced between two reads by the caller
// Spare room behind the chunk: a match that starts on the last byte before the limit is still
// written whole, so the output may run up to 257 bytes past the limit.
constexpr size_t kMaxMatch = 258;
constexpr size_t kInput = 64 * 1024;

// Length symbols start at 257, so symbol 269 is entry 12: base 19 and two extra bits, for lengths
// 19 to 22. The last entry stands for 258 alone, without extra bits.
constexpr uint16_t kLengthBase[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                      15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                      67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// The last entry with its 13 extra bits reaches 24577 + 8191 = 32768, exactly kWindow.
constexpr uint16_t kDistBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                    33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                    1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr uint8_t kCodeLengthOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                          11, 4,  12, 3, 13, 2, 14, 1, 15};

std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}
const std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

// The inversion at the end is undone at the start of the next call, so a checksum can be built in
// pieces: the result for A, passed in with B, gives the result for A followed by B. A new member
// starts from 0.
uint32_t UpdateCrc(uint32_t crc, const uint8_t* p, size_t n) {
    crc = ~crc;
    for (size_t i = 0; i < n; ++i)
        crc = kCrcTable[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

[[noreturn]] void Damaged(const char* what) {
    throw InputError(std::string("damaged compressed data (") + what + ")");
}

// A canonical Huffman code: symbols sorted by code length, and a direct table for short codes.
struct Huffman {
    uint16_t count[kMaxBits + 1];
    uint16_t symbol[288];
    uint16_t fast[1 << kFastBits];  // (symbol << 4) | length; 0 when the code is longer

    void Build(const uint8_t* lengths, int n) {
        std::memset(count, 0, sizeof count);
        std::memset(fast, 0, sizeof fast);
        for (int i = 0; i < n; ++i)
            ++count[lengths[i]];
        // left counts the codes of the current length still free: it doubles with each added bit
        // and loses those assigned. Three codes of length 1 give 2 - 3 = -1, which is impossible.
        // A code with some left over passes; Decode rejects its unassigned bit patterns.
        int left = 1;
        for (int len = 1; len <= kMaxBits; ++len) {
            left = left * 2 - count[len];
            if (left < 0) Damaged("over-subscribed code");
        }
        uint16_t offset[kMaxBits + 2];
        offset[1] = 0;
        for (int len = 1; len <= kMaxBits; ++len)
            offset[len + 1] = offset[len] + count[len];
        uint16_t next[kMaxBits + 2];
        std::memcpy(next, offset, sizeof next);
        for (int i = 0; i < n; ++i)
            if (lengths[i] != 0) symbol[next[lengths[i]]++] = static_cast<uint16_t>(i);
        // Fill the direct table: codes are sent from their high bit on, so the table is
        // indexed by the code's bits in reverse order.
        uint32_t code = 0;
        int index = 0;
        for (int len = 1; len <= kFastBits; ++len) {
            for (int k = 0; k < count[len]; ++k, ++index, ++code) {
                uint32_t reversed = 0;
                for (int b = 0; b < len; ++b)
                    reversed |= ((code >> b) & 1u) << (len - 1 - b);
                uint16_t entry = static_cast<uint16_t>((symbol[index] << 4) | len);
                // The bits above a short code belong to what follows, so each of their values
                // needs the same entry. Code 110 is reversed to 011 = 3 and fills 3, 11, 19 and on
                // to 1019, 128 entries in all.
                for (uint32_t fill = reversed; fill < (1u << kFastBits); fill += 1u << len)
                    fast[fill] = entry;
            }
            code <<= 1;
        }
    }
};

}  // namespace

struct GzipSource::State {
    ByteSource& in;
    std::vector<uint8_t> input = std::vector<uint8_t>(kInput);
    size_t inPos = 0, inEnd = 0;
    bool inExhausted = false;
    // The next unread bit is the lowest one of bits. bitCount includes the padBits zero bits, so
    // bitCount - padBits is what is left of the real input loaded here.
    uint64_t bits = 0;
    int bitCount = 0;
    int padBits = 0;  // zero bits added past the end of the input

    std::vector<uint8_t> out = std::vector<uint8_t>(kWindow + kChunk + kMaxMatch);
    // Three positions in out: written up to outPos, handed to the caller up to readPos, taken into
    // the checksum up to crcPos. Neither of the latter two passes outPos.
    size_t outPos = 0, readPos = 0, crcPos = 0;
    uint64_t memberOut = 0;  // bytes of the current member, for distance checks and ISIZE
    uint32_t crc = 0;

    enum class Mode { MemberHeader, BlockHeader, Stored, Codes, Done } mode = Mode::MemberHeader;
    bool lastBlock = false;
    bool firstMember = true;
    uint32_t storedLeft = 0;
    Huffman lit, dist;

    explicit State(ByteSource& source) : in(source) {}

    bool FillInput() {
        if (inExhausted) return false;
        inEnd = in.Read(input.data(), input.size());
        inPos = 0;
        if (inEnd == 0) inExhausted = true;
        return inEnd > 0;
    }

    void Refill() {
        // Loads whole bytes while one more fits in 64 bits, leaving at least 57. That covers the
        // largest single request, 16 bits in Bits or 15 in Decode.
        while (bitCount <= 56) {
            if (inPos == inEnd && !FillInput()) {
                // Past the end: zero bits, so that a look-ahead works; using them is an error.
                padBits += 8;
                bitCount += 8;
                if (padBits > 64) Damaged("unexpected end");
                continue;
            }
            bits |= static_cast<uint64_t>(input[inPos++]) << bitCount;
            bitCount += 8;
        }
    }

    void Drop(int n) {
        bits >>= n;
        bitCount -= n;
        // The padding lies above the real bits, so a count below padBits means that some of it was
        // consumed and the stream is cut short.
        if (bitCount < padBits) Damaged("unexpected end");
    }

    uint32_t Bits(int n) {
        if (bitCount < n + padBits) Refill();
        uint32_t v = static_cast<uint32_t>(bits & ((uint64_t{1} << n) - 1));
        Drop(n);
        return v;
    }

    // Input arrives in whole bytes, so the remainder by 8 is the unused part of the byte being
    // read: with 29 bits loaded, 5 are dropped.
    void AlignToByte() { Drop(bitCount % 8); }

    // True when no real byte is left (after a member, to tell the end from another member).
    bool AtEnd() {
        if (bitCount - padBits >= 8) return false;
        if (inPos < inEnd) return false;
        return !FillInput();
    }

    int Decode(const Huffman& h) {
        if (bitCount < kMaxBits + padBits) Refill();
        uint16_t e = h.fast[bits & ((1u << kFastBits) - 1)];
        if (e != 0) {
            Drop(e & 15);
            return e >> 4;
        }
        // Canonical walk, one bit at a time, over the look-ahead.
        int code = 0, first = 0, index = 0;
        uint64_t look = bits;
        // first is the lowest code of the current length and index its place in symbol. With
        // counts 1, 1, 2 for lengths 1 to 3, the bits 1, 1, 0 give code 1, then 3, then 6; at
        // length 3 first is 6 and index is 2, so the result is symbol[2].
        for (int len = 1; len <= kMaxBits; ++len) {
            code |= static_cast<int>(look & 1);
            look >>= 1;
            int count = h.count[len];
            if (code - count < first) {
                Drop(len);
                return h.symbol[index + (code - first)];
            }
            index += count;
            first += count;
            first <<= 1;
            code <<= 1;
        }
        Damaged("invalid code");
    }

    bool MemberHeader() {
        if (!firstMember && AtEnd()) return false;
        uint32_t id1 = Bits(8), id2 = Bits(8);
        if (id1 != 0x1F || id2 != 0x8B) {
            if (firstMember) throw InputError("not a gzip file");
            return false;  // bytes after the last member are ignored, as gzip does
        }
        if (Bits(8) != 8) throw InputError("unknown compression method");
        uint32_t flags = Bits(8);
        for (int i = 0; i < 6; ++i)
            Bits(8);  // time, extra flags, system
        // The optional fields come in this order: a counted extra field, a zero-ended name, a
        // zero-ended comment and a two-byte header checksum. Their bytes must be consumed to reach
        // the first block.
        if (flags & 4) {
            uint32_t n = Bits(16);
            for (uint32_t i = 0; i < n; ++i)
                Bits(8);
        }
        if (flags & 8)
            while (Bits(8) != 0) {
            }
        if (flags & 16)
            while (Bits(8) != 0) {
            }
        if (flags & 2) Bits(16);
        firstMember = false;
        memberOut = 0;
        crc = 0;
        lastBlock = false;
        return true;
    }

    void MemberTrailer() {
        crc = UpdateCrc(crc, out.data() + crcPos, outPos - crcPos);
        crcPos = outPos;
        AlignToByte();
        uint32_t wantCrc = Bits(16);
        wantCrc |= Bits(16) << 16;
        uint32_t wantSize = Bits(16);
        wantSize |= Bits(16) << 16;
        if (wantCrc != crc) Damaged("checksum");
        // The trailer holds the length modulo 2^32, so memberOut is cut to 32 bits before the
        // comparison.
        if (wantSize != static_cast<uint32_t>(memberOut)) Damaged("length");
    }

    void DynamicTables() {
        int nlen = static_cast<int>(Bits(5)) + 257;
        int ndist = static_cast<int>(Bits(5)) + 1;
        int ncode = static_cast<int>(Bits(4)) + 4;
        // The fields can give up to 288 and 32, more than there are valid symbols. After this
        // check the lengths come to at most 286 + 30 = 316 and fit the array.
        if (nlen > 286 || ndist > 30) Damaged("bad table sizes");
        uint8_t lengths[320] = {};
        for (int i = 0; i < ncode; ++i)
            lengths[kCodeLengthOrder[i]] = static_cast<uint8_t>(Bits(3));
        Huffman lencode;
        lencode.Build(lengths, 19);
        std::memset(lengths, 0, sizeof lengths);
        // Literal and distance lengths form one sequence, and a repeat may run from the first into
        // the second, so they are split after the loop.
        int i = 0;
        while (i < nlen + ndist) {
            int sym = Decode(lencode);
            if (sym < 16) {
                lengths[i++] = static_cast<uint8_t>(sym);
                continue;
            }
            uint8_t repeat = 0;
            int times;
            if (sym == 16) {
                if (i == 0) Damaged("repeat without a length");
                repeat = lengths[i - 1];
                times = 3 + static_cast<int>(Bits(2));
            } else if (sym == 17) {
                times = 3 + static_cast<int>(Bits(3));
            } else {
                times = 11 + static_cast<int>(Bits(7));
            }
            if (i + times > nlen + ndist) Damaged("too many lengths");
            while (times-- > 0)
                lengths[i++] = repeat;
        }
        // Symbol 256 is the way out of Codes to the next block; without a code for it the block
        // could not end.
        if (lengths[256] == 0) Damaged("no end-of-block code");
        lit.Build(lengths, nlen);
        dist.Build(lengths + nlen, ndist);
    }

    void FixedTables() {
        uint8_t lengths[320];
        int i = 0;
        for (; i < 144; ++i)
            lengths[i] = 8;
        for (; i < 256; ++i)
            lengths[i] = 9;
        for (; i < 280; ++i)
            lengths[i] = 7;
        for (; i < 288; ++i)
            lengths[i] = 8;
        lit.Build(lengths, 288);
        for (i = 0; i < 30; ++i)
            lengths[i] = 5;
        dist.Build(lengths, 30);
    }

    void BlockHeader() {
        // Control comes back here after the last block's data, and then the trailer is due rather
        // than another block.
        if (lastBlock) {
            MemberTrailer();
            mode = Mode::MemberHeader;
            return;
        }
        lastBlock = Bits(1) != 0;
        switch (Bits(2)) {
            case 0: {
                AlignToByte();
                uint32_t len = Bits(16), nlen = Bits(16);
                if ((len ^ 0xFFFF) != nlen) Damaged("stored block length");
                storedLeft = len;
                mode = Mode::Stored;
                break;
            }
            case 1:
                FixedTables();
                mode = Mode::Codes;
                break;
            case 2:
                DynamicTables();
                mode = Mode::Codes;
                break;
            default:
                Damaged("bad block type");
        }
    }

    void Stored(size_t limit) {
        // Stops at the limit with storedLeft kept, so the next Produce goes on in the middle of
        // the block.
        while (storedLeft > 0 && outPos < limit) {
            out[outPos++] = static_cast<uint8_t>(Bits(8));
            --storedLeft;
            ++memberOut;
        }
        if (storedLeft == 0) mode = Mode::BlockHeader;
    }

    void Codes(size_t limit) {
        while (outPos < limit) {
            int sym = Decode(lit);
            if (sym < 256) {
                out[outPos++] = static_cast<uint8_t>(sym);
                ++memberOut;
                continue;
            }
            if (sym == 256) {
                mode = Mode::BlockHeader;
                return;
            }
            sym -= 257;
            // The fixed code also has codes for 286 and 287, which stand for no length and would
            // index past the tables.
            if (sym >= 29) Damaged("bad length code");
            size_t len = kLengthBase[sym] + Bits(kLengthExtra[sym]);
            int dsym = Decode(dist);
            if (dsym >= 30) Damaged("bad distance code");
            size_t d = kDistBase[dsym] + Bits(kDistExtra[dsym]);
            // memberOut keeps a match inside its own member: after a member of 100 bytes, the
            // first match of the next one may not reach into them, although they may still be in
            // the window.
            if (d > memberOut || d > outPos) Damaged("distance too far back");
            const uint8_t* from = out.data() + outPos - d;
            uint8_t* to = out.data() + outPos;
            // With d = 1 and len = 5, to[0] copies the last byte and the others copy the ones just
            // written, giving five repeats. A memmove would take bytes that are not written yet.
            for (size_t k = 0; k < len; ++k)
                to[k] = from[k];  // overlapping copies repeat
            outPos += len;
            memberOut += len;
        }
    }

    // Produces the next stretch of output behind the kept window; false at the end.
    bool Produce() {
        // The caller must have taken everything up to outPos, and the checksum must cover it,
        // since both positions move to the end of the window. Read calls in just when readPos
        // equals outPos, and the end of this method brings crcPos up to date.
        if (outPos > kWindow) {
            std::memmove(out.data(), out.data() + outPos - kWindow, kWindow);
            readPos = crcPos = kWindow;
            outPos = kWindow;
        }
        size_t limit = outPos + kChunk;
        size_t start = outPos;
        while (outPos < limit && mode != Mode::Done) {
            switch (mode) {
                case Mode::MemberHeader:
                    if (!MemberHeader())
                        mode = Mode::Done;
                    else
                        mode = Mode::BlockHeader;
                    break;
                case Mode::BlockHeader:
                    BlockHeader();
                    break;
                case Mode::Stored:
                    Stored(limit);
                    break;
                case Mode::Codes:
                    Codes(limit);
                    break;
                case Mode::Done:
                    break;
            }
        }
        crc = UpdateCrc(crc, out.data() + crcPos, outPos - crcPos);
        crcPos = outPos;
        return outPos > start;
    }
};

GzipSource::GzipSource(ByteSource& compressed) : s_(std::make_unique<State>(compressed)) {}
GzipSource::~GzipSource() = default;

bool GzipSource::LooksCompressed(const uint8_t* start, size_t n) {
    return n >= 2 && start[0] == 0x1F && start[1] == 0x8B;
}

size_t GzipSource::Read(uint8_t* dst, size_t n) {
    State& s = *s_;
    if (s.readPos == s.outPos) {
        // Done may be set by the same call that made the last output, so it counts as the end once
        // those bytes have been handed out.
        if (s.mode == State::Mode::Done) return 0;
        s.readPos = s.outPos;
        while (s.readPos == s.outPos)
            if (!s.Produce() && s.mode == State::Mode::Done) return 0;
    }
    size_t k = std::min(n, s.outPos - s.readPos);
    std::memcpy(dst, s.out.data() + s.readPos, k);
    s.readPos += k;
    return k;
}

}  // namespace volmira::volnav
