/*
 * Reads what an image file states about its pages without decoding any pixel. FileBytes gives
 * bounded reads at any offset, and Number builds integers in either byte order from the bytes it
 * returns. ReadHeaderSize hands a GIF to ReadGifSize, which walks the block stream itself: it
 * keeps the first frame's size and adds up every frame's area. Every other format goes through
 * leptonica's header readers. WalkTiffPageChain follows the directory offsets from the TIFF header
 * and counts directories until a zero offset, a repeat, an implausible entry count or a cut-off
 * read ends the walk.
 */
#include "tools/ImageHeaders.h"

#include <allheaders.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <unordered_set>

namespace orv::tools {

namespace {

// Bytes of a file at any offset; a read beyond its end fails instead of returning less.
class FileBytes {
  public:
    // When the file cannot be opened or its end cannot be found, the stream stays failed and
    // m_size stays 0, so every later Read returns false.
    explicit FileBytes(const std::string& path) : m_in(path, std::ios::binary) {
        if (m_in && m_in.seekg(0, std::ios::end)) {
            m_size = static_cast<std::uint64_t>(static_cast<std::streamoff>(m_in.tellg()));
        }
    }

    bool Read(std::uint64_t offset, void* data, std::size_t count) {
        // Comparing count with m_size - offset, after offset <= m_size is known, cannot overflow
        // as offset + count could. Example: with a size of 100, offset 95 and count 8 give 8 > 5,
        // so the read is refused.
        if (!m_in || offset > m_size || count > m_size - offset) {
            return false;
        }
        m_in.seekg(static_cast<std::streamoff>(offset));
        return static_cast<bool>(m_in.read(static_cast<char*>(data), count));
    }

    std::uint64_t Size() const { return m_size; }

  private:
    std::ifstream m_in;
    std::uint64_t m_size = 0;
};

// Shifts in the most significant byte first, taking the bytes from the end for little-endian.
// Example: {0x2A, 0x00} with count 2 little-endian reads bytes[1] and then bytes[0], giving 42.
// count must not exceed 8.
std::uint64_t Number(const unsigned char* bytes, std::size_t count, bool littleEndian) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        value = value << 8 | bytes[littleEndian ? count - 1 - i : i];
    }
    return value;
}

// ---- GIF: leptonica decodes every frame to tell the size, so the blocks are walked here.

// Skips a run of data sub-blocks (each a length byte, then as many bytes) and its end marker.
bool SkipSubBlocks(FileBytes& file, std::uint64_t& at) {
    // Each pass reads a length byte at `at` and steps past it, and the loop's increment then skips
    // that many data bytes. Example: 03 x y z 00 starting at 0 reads 3, jumps to 4, reads 0 and
    // returns with `at` at 5, just past the end marker.
    for (unsigned char length = 0;; at += length) {
        if (!file.Read(at++, &length, 1)) {
            return false;
        }
        if (length == 0) {
            return true;
        }
    }
}

std::uint64_t ColourTableBytes(unsigned char flags) {
    // Bit 0x80 says a table follows; the low three bits N give 2^(N+1) entries of three bytes
    // each. Example: flags 0x87 give 3 << 8 = 768 bytes.
    return (flags & 0x80) != 0 ? 3ULL << ((flags & 7) + 1) : 0;
}

bool ReadGifSize(const std::string& path, HeaderSize& size) {
    FileBytes file(path);
    unsigned char header[13];
    // The 6-byte signature and the 7-byte logical screen descriptor; header[10] is the
    // descriptor's packed field holding the global colour table's flags.
    if (!file.Read(0, header, sizeof header) ||
        (std::memcmp(header, "GIF87a", 6) != 0 && std::memcmp(header, "GIF89a", 6) != 0)) {
        return false;
    }
    bool frameSeen = false;
    std::uint64_t at = sizeof header + ColourTableBytes(header[10]);
    // The trailer byte 0x3B or a failed read ends the walk normally; the size found so far is
    // kept.
    for (unsigned char block = 0; file.Read(at++, &block, 1) && block != 0x3B;) {
        if (block == 0x21) {  // an extension: its label, then its data
            ++at;
            if (!SkipSubBlocks(file, at)) {
                break;
            }
        } else if (block == 0x2C) {  // a frame: position, size, flags, colours, pixel data
            unsigned char frame[9];
            if (!file.Read(at, frame, sizeof frame)) {
                break;
            }
            // An image descriptor holds left, top, width and height as 16-bit little-endian
            // values, then one flags byte, so the width starts at byte 4.
            const auto width = static_cast<long long>(Number(frame + 4, 2, true));
            const auto height = static_cast<long long>(Number(frame + 6, 2, true));
            if (!frameSeen) {
                size.width = width;  // leptonica takes the first frame
                size.height = height;
                frameSeen = true;
            }
            // Every frame's area is added, not the logical screen's, because every frame is
            // decoded. At most 65535 x 65535 per frame, which fits a long long.
            size.decodedPixels += width * height;
            at += sizeof frame + ColourTableBytes(frame[8]) + 1;  // + the code size byte
            if (!SkipSubBlocks(file, at)) {
                break;
            }
        } else {
            // An unknown block byte stops the walk; the function still succeeds if one frame
            // descriptor was read before it.
            break;
        }
    }
    return frameSeen;
}

}  // namespace

bool ReadHeaderSize(const std::string& path, int format, int page, HeaderSize& size) {
    // Cleared first, so no value from an earlier call survives a failed read.
    size = HeaderSize{};
    if (format == IFF_GIF) {
        return ReadGifSize(path, size);
    }
    l_int32 width = 0, height = 0, bits = 0, samples = 0, extra = 0, resolution = 0, type = 0;
    // readHeaderTiff takes the page from 0, hence page - 1. Other formats hold a single page, so
    // any page other than 1 returns false without reading.
    const bool read = L_FORMAT_IS_TIFF(format)
                          ? readHeaderTiff(path.c_str(), page - 1, &width, &height, &bits, &samples,
                                           &resolution, &extra, &type) == 0
                          : page == 1 && pixReadHeader(path.c_str(), &type, &width, &height, &bits,
                                                       &samples, &extra) == 0;
    size.width = width;
    size.height = height;
    // Multiplied in long long so that two large int sides do not overflow.
    size.decodedPixels = static_cast<long long>(width) * height;
    return read;
}

TiffPageChain WalkTiffPageChain(const std::string& path) {
    // Far more pages than any scan holds; it bounds the walk through a file built to be endless.
    constexpr int kMaxDirectories = 1'000'000;
    TiffPageChain chain;
    FileBytes file(path);
    unsigned char header[16];
    // A TIFF starts with "II" (little-endian) or "MM" (big-endian); only the first 8 bytes are
    // needed to tell the version.
    if (!file.Read(0, header, 8) || header[0] != header[1] ||
        (header[0] != 'I' && header[0] != 'M')) {
        return chain;
    }
    const bool little = header[0] == 'I';
    const std::uint64_t version = Number(header + 2, 2, little);
    // Version 42 is classic TIFF and 43 is BigTIFF, whose 16-byte header puts the first
    // directory's offset at byte 8, so the header is read again in full.
    const bool big = version == 43;
    if ((version != 42 && !big) || (big && !file.Read(0, header, 16))) {
        return chain;
    }
    const std::size_t countBytes = big ? 8 : 2;
    const std::size_t offsetBytes = big ? 8 : 4;
    const std::uint64_t entryBytes = big ? 20 : 12;
    std::uint64_t offset = Number(header + (big ? 8 : 4), offsetBytes, little);
    std::unordered_set<std::uint64_t> seen;
    unsigned char field[8];
    while (chain.directories < kMaxDirectories) {
        if (offset == 0) {
            chain.complete = true;
            break;
        }
        // A failed insert means this offset was already visited, which ends a looping chain as not
        // complete.
        if (!seen.insert(offset).second || !file.Read(offset, field, countBytes)) {
            break;
        }
        const std::uint64_t entries = Number(field, countBytes, little);
        // Rejects a count whose entries could not fit in the file before it is multiplied, so
        // entries * entryBytes cannot overflow. Example: a classic file of 1,200 bytes allows at
        // most 100 entries.
        if (entries == 0 || entries > file.Size() / entryBytes) {
            break;
        }
        // The next directory's offset follows the entries; if it cannot be read, the directory is
        // cut off and is not counted.
        if (!file.Read(offset + countBytes + entries * entryBytes, field, offsetBytes)) {
            break;
        }
        ++chain.directories;
        offset = Number(field, offsetBytes, little);
    }
    return chain;
}

}  // namespace orv::tools
