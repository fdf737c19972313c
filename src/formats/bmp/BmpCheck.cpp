#include "formats/bmp/BmpCheck.h"

#include "formats/HeaderCheck.h"
#include "formats/bmp/BmpLayout.h"

namespace {

using namespace BmpLayout;

/// Where a walk through an RLE stream has got to: the pixel, and the byte read next.
struct RleCursor
{
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::size_t at = 0;
};

bool RunFits(const RleCursor& cursor, unsigned pixels, const BmpHeader& header)
{
    return cursor.y < header.height && cursor.x + pixels <= header.width;
}

// After a zero count: the end of a row, a delta, or an absolute run of code
// pixels. False when it leaves the image.
bool FollowEscape(const unsigned char* data, std::size_t size, const BmpHeader& header, unsigned code, RleCursor& cursor)
{
    if (code == 0)
    {
        cursor.x = 0;
        return ++cursor.y <= header.height;
    }
    if (code == 2)
    {
        if (cursor.at + 2 > size)
            return false;
        cursor.x += data[cursor.at];
        cursor.y += data[cursor.at + 1];
        cursor.at += 2;
        return cursor.x <= header.width && cursor.y <= header.height;
    }
    if (!RunFits(cursor, code, header))
        return false;
    cursor.x += code;
    const std::size_t bytes = header.compression == BI_RLE4 ? (code + 1) / 2 : code;
    // Absolute runs are padded to a whole number of 16-bit words.
    cursor.at += bytes + (bytes & 1);
    return true;
}

// Walks an RLE stream without decoding it. Rows count up from the first one
// stored; a run or delta that leaves the image, or a stream without its end
// mark, is refused.
bool RleStaysInside(const unsigned char* data, std::size_t size, const BmpHeader& header)
{
    const unsigned END_OF_STREAM = 1;
    RleCursor cursor;
    cursor.at = header.pixelOffset;
    while (cursor.at + 2 <= size)
    {
        const unsigned count = data[cursor.at];
        const unsigned code = data[cursor.at + 1];
        cursor.at += 2;
        if (count > 0)
        {
            if (!RunFits(cursor, count, header))
                return false;
            cursor.x += count;
        }
        else if (code == END_OF_STREAM)
        {
            return true;
        }
        else if (!FollowEscape(data, size, header, code, cursor))
        {
            return false;
        }
    }
    return false;
}

} // namespace

namespace BmpCheck
{

bool HeadIsSafe(const unsigned char* head, std::size_t size, BmpHeader& header)
{
    return header.Read(head, size) && HeaderCheck::SaneSize(header.width, header.height);
}

bool IsSafe(const unsigned char* data, std::size_t size, BmpHeader& header)
{
    return HeadIsSafe(data, size, header) && (!header.RunLengthEncoded() || RleStaysInside(data, size, header));
}

} // namespace BmpCheck
