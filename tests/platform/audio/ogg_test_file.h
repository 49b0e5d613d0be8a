// Test helper: the smallest valid Ogg Vorbis stream, written bit by bit.
//
// One codebook, one floor (type 1, no partitions), one residue, one mapping
// and one mode with 256-sample blocks; every audio packet marks each
// channel's floor unused, so the decoder outputs silence: 128 samples per
// packet after the first. That is enough to prove the decode path, the
// channel count, the rate and the length, with no recorded asset.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace afus::test {

class BitWriter {
public:
    // Vorbis packs bits least significant first.
    void put(std::uint32_t value, int bits) {
        for (int i = 0; i < bits; ++i) {
            if (used_ % 8 == 0) bytes_.push_back(0);
            if ((value >> i) & 1u) bytes_.back() |= static_cast<std::uint8_t>(1u << (used_ % 8));
            ++used_;
        }
    }
    void put_bytes(const std::string& s) {
        for (unsigned char c : s) put(c, 8);
    }
    std::vector<std::uint8_t> bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
    int used_ = 0;
};

inline std::uint32_t ogg_crc(const std::vector<std::uint8_t>& page) {
    std::uint32_t crc = 0;
    for (std::uint8_t byte : page) {
        crc ^= static_cast<std::uint32_t>(byte) << 24;
        for (int k = 0; k < 8; ++k) crc = crc & 0x80000000u ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    return crc;
}

inline void append_page(std::vector<std::uint8_t>& out, const std::vector<std::vector<std::uint8_t>>& packets,
                        std::uint8_t flags, std::uint64_t granule, std::uint32_t sequence) {
    std::vector<std::uint8_t> lacing, body;
    for (const auto& p : packets) {
        std::size_t n = p.size();
        while (n >= 255) {
            lacing.push_back(255);
            n -= 255;
        }
        lacing.push_back(static_cast<std::uint8_t>(n));
        body.insert(body.end(), p.begin(), p.end());
    }
    std::vector<std::uint8_t> page = {'O', 'g', 'g', 'S', 0, flags};
    for (int i = 0; i < 8; ++i) page.push_back(static_cast<std::uint8_t>(granule >> (8 * i)));
    for (std::uint32_t v : {0x5eedu, sequence, 0u}) {  // serial, sequence, CRC (patched below)
        for (int i = 0; i < 4; ++i) page.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    page.push_back(static_cast<std::uint8_t>(lacing.size()));
    page.insert(page.end(), lacing.begin(), lacing.end());
    page.insert(page.end(), body.begin(), body.end());
    const std::uint32_t crc = ogg_crc(page);
    for (int i = 0; i < 4; ++i) page[22 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
    out.insert(out.end(), page.begin(), page.end());
}

// A silent stream of `packets` audio packets: (packets - 1) * 128 samples.
inline std::vector<std::uint8_t> make_silent_ogg(int channels, int rate, int packets) {
    BitWriter id;
    id.put(1, 8);
    id.put_bytes("vorbis");
    id.put(0, 32);  // version
    id.put(static_cast<std::uint32_t>(channels), 8);
    id.put(static_cast<std::uint32_t>(rate), 32);
    id.put(0, 32), id.put(0, 32), id.put(0, 32);  // bitrates
    id.put(8, 4), id.put(8, 4);                   // both block sizes 2^8
    id.put(1, 8);                                  // framing

    BitWriter comment;
    comment.put(3, 8);
    comment.put_bytes("vorbis");
    comment.put(4, 32);
    comment.put_bytes("test");
    comment.put(0, 32);  // no user comments
    comment.put(1, 8);

    BitWriter setup;
    setup.put(5, 8);
    setup.put_bytes("vorbis");
    setup.put(0, 8);          // one codebook:
    setup.put(0x564342, 24);  //   sync
    setup.put(1, 16);         //   dimensions
    setup.put(2, 24);         //   entries
    setup.put(0, 1), setup.put(0, 1);  // not ordered, not sparse
    setup.put(0, 5), setup.put(0, 5);  // both codewords one bit long
    setup.put(0, 4);                   // no lookup
    setup.put(0, 6), setup.put(0, 16);  // one time transform, placeholder
    setup.put(0, 6);                    // one floor:
    setup.put(1, 16);                   //   type 1
    setup.put(0, 5);                    //   no partitions
    setup.put(0, 2), setup.put(8, 4);   //   multiplier 1, range bits 8
    setup.put(0, 6);                    // one residue:
    setup.put(0, 16);                   //   type 0
    setup.put(0, 24), setup.put(0, 24), setup.put(0, 24);  // begin, end, partition size
    setup.put(0, 6), setup.put(0, 8);   //   one classification, class book 0
    setup.put(0, 3), setup.put(0, 1);   //   no cascade books
    setup.put(0, 6);                    // one mapping:
    setup.put(0, 16);                   //   type 0
    setup.put(0, 1), setup.put(0, 1), setup.put(0, 2);  // one submap, no coupling, reserved
    setup.put(0, 8), setup.put(0, 8), setup.put(0, 8);  // submap: time, floor 0, residue 0
    setup.put(0, 6);                    // one mode:
    setup.put(0, 1), setup.put(0, 16), setup.put(0, 16), setup.put(0, 8);  // short block, mapping 0
    setup.put(1, 1);                    // framing

    std::vector<std::vector<std::uint8_t>> audio;
    for (int p = 0; p < packets; ++p) {
        BitWriter packet;
        packet.put(0, 1);  // audio packet; mode number takes no bits with one mode
        for (int c = 0; c < channels; ++c) packet.put(0, 1);  // floor unused: silence
        audio.push_back(packet.bytes());
    }

    std::vector<std::uint8_t> out;
    append_page(out, {id.bytes()}, 0x02, 0, 0);
    append_page(out, {comment.bytes(), setup.bytes()}, 0x00, 0, 1);
    append_page(out, audio, 0x04, static_cast<std::uint64_t>(packets - 1) * 128, 2);
    return out;
}

}  // namespace afus::test
