#pragma once

#include <cstddef>
#include <map>
#include <vector>

/// A file's colour table in its order, taking the new colours of an edited
/// image at its end, up to the 256 entries that a byte can index.
template <class Colour>
class GrowingPalette
{
public:
    static constexpr std::size_t MAX_ENTRIES = 256;
    static constexpr std::size_t NONE = static_cast<std::size_t>(-1);

    /// A colour that the table holds twice is found at its first entry.
    explicit GrowingPalette(std::vector<Colour> entries) : m_entries(std::move(entries))
    {
        for (std::size_t i = 0; i < m_entries.size(); ++i)
            m_index.emplace(m_entries[i], i);
    }

    /// The entry that holds the colour, or NONE.
    std::size_t Find(const Colour& colour) const
    {
        const auto found = m_index.find(colour);
        return found == m_index.end() ? NONE : found->second;
    }

    /// Appends the colour and gives its entry; NONE when the table is full.
    std::size_t Append(const Colour& colour)
    {
        if (m_entries.size() >= MAX_ENTRIES)
            return NONE;
        m_entries.push_back(colour);
        m_index.emplace(colour, m_entries.size() - 1);
        return m_entries.size() - 1;
    }

    const std::vector<Colour>& Entries() const { return m_entries; }

private:
    std::vector<Colour> m_entries;
    std::map<Colour, std::size_t> m_index;
};
