#pragma once

// The text of a job file, built from an ordered list of members: each a key and its value written
// as JSON. Tests start from a complete job and change, add or remove members.

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace orv::test {

/// `text` as a JSON string, quotes included; quotes, backslashes and control bytes are escaped,
/// every other byte is copied as it is (so bytes that are not UTF-8 reach the reader unchanged).
inline std::string JsonString(const std::string& text) {
    std::string json = "\"";
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            json += '\\';
            json += ch;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            json += escaped;
        } else {
            json += ch;
        }
    }
    return json + "\"";
}

class JobText {
  public:
    /// The members every job needs, for a `width` x `height` bitmap of 24-bit pixels with rows of
    /// `stride` bytes at 300 dpi, scale 1, read from `bitmapPath` and written to `resultPath`.
    static JobText Required(int width, int height, int stride, const std::string& bitmapPath,
                            const std::string& resultPath) {
        JobText job;
        job.Set("width", std::to_string(width))
            .Set("height", std::to_string(height))
            .Set("stride", std::to_string(stride))
            .Set("dpi", "300")
            .Set("scalar_w", "\"1\"")
            .Set("scalar_h", "\"1\"")
            .SetString("bitmap_path", bitmapPath)
            .SetString("result_path", resultPath)
            .Set("data_path", "\"x\"");
        return job;
    }

    /// Replaces the value of `key` with the JSON text `json`, or appends the member.
    JobText& Set(const std::string& key, std::string json) {
        for (auto& member : m_members) {
            if (member.first == key) {
                member.second = std::move(json);
                return *this;
            }
        }
        m_members.emplace_back(key, std::move(json));
        return *this;
    }
    /// Set with `text` as a JSON string.
    JobText& SetString(const std::string& key, const std::string& text) {
        return Set(key, JsonString(text));
    }
    /// Removes the member `key`, if there is one.
    JobText& Remove(const std::string& key) {
        for (auto it = m_members.begin(); it != m_members.end(); ++it) {
            if (it->first == key) {
                m_members.erase(it);
                break;
            }
        }
        return *this;
    }
    /// Puts a member before all others, even when `key` is there already (the reader keeps the
    /// first of repeated keys).
    JobText& Prepend(const std::string& key, std::string json) {
        m_members.insert(m_members.begin(), {key, std::move(json)});
        return *this;
    }

    /// Appends a member after all others, even when `key` is there already.
    JobText& Append(const std::string& key, std::string json) {
        m_members.emplace_back(key, std::move(json));
        return *this;
    }

    /// The job file's text: one member per line.
    std::string Text() const {
        std::string text = "{";
        for (const auto& member : m_members) {
            text += (text.size() > 1 ? ",\n " : "\n ") + JsonString(member.first) + ": " +
                    member.second;
        }
        return text + "\n}";
    }

  private:
    std::vector<std::pair<std::string, std::string>> m_members;
};

}  // namespace orv::test
