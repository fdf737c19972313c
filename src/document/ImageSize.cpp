/*
 * Turns typed text into an image size: the tokenizer cuts out two tokens, LeadingNumber converts
 * each, and the range check accepts or rejects the pair as a whole.
 */
#include "document/ImageSize.h"

#include <wx/tokenzr.h>

#include <climits>

namespace {

constexpr int MIN_SIDE = 2;
constexpr int MAX_SIDE = 499;

bool InRange(int side)
{
    return side >= MIN_SIDE && side <= MAX_SIDE;
}

} // namespace

int LeadingNumber(const wxString& token)
{
    auto it = token.begin();
    while (it != token.end() && (*it == ' ' || *it == '\t' || *it == '\n' || *it == '\r' || *it == '\f' || *it == '\v'))
        ++it;
    bool negative = false;
    if (it != token.end() && (*it == '+' || *it == '-'))
    {
        negative = *it == '-';
        ++it;
    }
    long long value = 0;
    for (; it != token.end() && *it >= '0' && *it <= '9'; ++it)
    {
        value = value * 10 + (static_cast<int>(*it) - '0');
        // Tested after each digit, so value cannot overflow the long long however many digits
        // follow.
        if (value > INT_MAX)
            return negative ? INT_MIN : INT_MAX;
    }
    return static_cast<int>(negative ? -value : value);
}

wxSize ParseImageSize(const wxString& text)
{
    // wxTOKEN_STRTOK merges runs of delimiters, so "32 x 16" gives 32 and 16. A missing token
    // comes back empty, reads as 0 and fails the range check.
    wxStringTokenizer tokens(text, " \tx,:;", wxTOKEN_STRTOK);
    const int width = LeadingNumber(tokens.GetNextToken());
    const int height = LeadingNumber(tokens.GetNextToken());
    if (InRange(width) && InRange(height))
        return wxSize(width, height);
    return wxSize(-1, -1);
}
