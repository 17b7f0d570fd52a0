/*
 * Writes the image archive's two files from the pictures in image order. Each picture becomes one
 * record in the data file. The masks of masked and paletted pictures are gathered in a map keyed
 * by size and bytes, so an identical mask becomes one shared item after all the pictures. The
 * header file holds the word 1 and then the total item count.
 */
#include "tools/artwork/archive.h"

#include <cstdio>
#include <map>
#include <tuple>

namespace art {

namespace {

// The kind word written on each shared mask item's record.
constexpr int KIND_MASK_DATA = 15;

void put16(std::vector<uint8_t>& out, int v) {
    out.push_back(uint8_t(v & 0xFF));
    out.push_back(uint8_t((v >> 8) & 0xFF));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, int(v & 0xFFFF));
    put16(out, int(v >> 16));
}

// One record: kind word, width, height, extra, the data, a pad byte when odd.
void putRecord(std::vector<uint8_t>& out, int kind, int w, int h, uint32_t extra, const std::vector<uint8_t>& data) {
    put16(out, kind);
    put16(out, w);
    put16(out, h);
    put32(out, extra);
    out.insert(out.end(), data.begin(), data.end());
    // The record header is 10 bytes, so padding odd data keeps every record starting at an even
    // offset.
    if (data.size() % 2) out.push_back(0);
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return fclose(f) == 0 && ok;
}

}  // namespace

bool writeArchive(const std::string& directory, const std::vector<Picture>& pictures) {
    // Masks get item numbers after all pictures, in order of first use; a
    // mask item's width and height are those of the pictures that use it.
    using MaskKey = std::tuple<int, int, std::vector<uint8_t>>;
    std::map<MaskKey, int> maskItems;
    std::vector<const MaskKey*> masks;
    std::vector<int> maskOf(pictures.size(), -1);
    for (size_t i = 0; i < pictures.size(); ++i) {
        const Picture& p = pictures[i];
        if (p.kind != KIND_MASKED && p.kind != KIND_PALETTED) continue;
        // A duplicate key leaves the existing entry, so a repeated mask reuses its item number; a
        // new one gets pictures.size() + masks.size(), e.g. 5 pictures give items 5, 6, … to the
        // masks.
        auto [it, added] = maskItems.emplace(MaskKey{p.width, p.height, p.mask}, int(pictures.size() + masks.size()));
        // Keeping a pointer to the map's key is sound because std::map nodes never move on
        // insertion.
        if (added) masks.push_back(&it->first);
        maskOf[i] = it->second;
    }
    std::vector<uint8_t> data;
    for (size_t i = 0; i < pictures.size(); ++i) {
        const Picture& p = pictures[i];
        // The extra field is the mask's item number for masked and paletted pictures and 0
        // otherwise; a shadow stores its mask bytes as its data.
        putRecord(data, p.kind, p.width, p.height, maskOf[i] >= 0 ? uint32_t(maskOf[i]) : 0,
                  p.kind == KIND_SHADOW ? p.mask : p.pixels);
    }
    for (const MaskKey* m : masks) putRecord(data, KIND_MASK_DATA, std::get<0>(*m), std::get<1>(*m), 0, std::get<2>(*m));

    std::vector<uint8_t> header;
    put16(header, 1);
    put16(header, int(pictures.size() + masks.size()));
    // The && skips the header when the data file fails.
    return writeFile(directory + "/bmdt0.bin", data) && writeFile(directory + "/bmst.bin", header);
}

}  // namespace art
