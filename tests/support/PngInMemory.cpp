/*
 * Decodes a PNG held in memory with libpng, and saves an image to memory through the program's PNG
 * writer. StoredRows() owns the libpng structures, DecodeRows() runs the reading steps in the
 * order libpng requires, and ReadMemory() feeds it bytes from a moving position.
 */
#include "support/PngInMemory.h"

#include "formats/png/PngWriter.h"

#include <gtest/gtest.h>

#include <png.h>

#include <cstring>

namespace {

struct Memory
{
    const Bytes* bytes;
    std::size_t at;
};

void ReadMemory(png_structp png, png_bytep out, png_size_t length)
{
    Memory& memory = *static_cast<Memory*>(png_get_io_ptr(png));
    // The position never passes the end, so the subtraction cannot wrap. png_error() does not
    // return, which keeps the copy within bounds.
    if (length > memory.bytes->size() - memory.at)
        png_error(png, "file ends early");
    std::memcpy(out, memory.bytes->data() + memory.at, length);
    memory.at += length;
}

bool DecodeRows(png_structp png, png_infop info, Memory* memory, std::vector<Bytes>* rows)
{
    // An error inside libpng jumps back here and becomes false; the caller still holds the
    // structures and frees them either way.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, memory, ReadMemory);
    png_read_info(png, info);
    // Must precede the info update, so that png_read_image() runs all passes of an interlaced
    // file.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    rows->assign(png_get_image_height(png, info), Bytes(png_get_rowbytes(png, info)));
    std::vector<png_bytep> pointers;
    for (Bytes& row : *rows)
        pointers.push_back(row.data());
    png_read_image(png, pointers.data());
    png_read_end(png, info);
    return true;
}

} // namespace

std::vector<Bytes> StoredRows(const Bytes& png)
{
    png_structp reader = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(reader);
    // As wide and tall as the program opens, past libpng's own million.
    png_set_user_limits(reader, 0x7fffffff, 0x7fffffff);
    Memory memory{&png, 0};
    std::vector<Bytes> rows;
    EXPECT_TRUE(DecodeRows(reader, info, &memory, &rows));
    png_destroy_read_struct(&reader, &info, nullptr);
    return rows;
}

Bytes SavedPng(const wxImage& image, const PngRecord& record)
{
    Bytes out;
    EXPECT_TRUE(PngFile::Write(image, &record, [&out](const void* data, std::size_t size) {
        out.insert(out.end(), static_cast<const unsigned char*>(data), static_cast<const unsigned char*>(data) + size);
        return true;
    }));
    return out;
}
