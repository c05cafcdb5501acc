#pragma once

// A PDF of one page, written out byte by byte with its cross-reference table.

#include <cstdio>
#include <string>
#include <vector>

namespace orv::test {

// A PDF of one page with the given media box; `contents` is the page's /Contents, `stream`,
// when given, the content stream object 4 0 R, and `more` more of the page's entries.
inline std::string OnePagePdf(const std::string& mediaBox, const std::string& contents,
                              const std::string& stream = "", const std::string& more = "") {
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [" + mediaBox + "] /Contents " + contents + " " +
            more + ">>",
    };
    if (!stream.empty()) {
        objects.push_back("<< /Length " + std::to_string(stream.size()) + " >>\nstream\n" + stream +
                          "\nendstream");
    }
    std::string pdf = "%PDF-1.4\n";
    std::string table = "0000000000 65535 f \n";
    for (std::size_t i = 0; i < objects.size(); ++i) {
        char entry[32];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", pdf.size());
        table += entry;
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::string size = std::to_string(objects.size() + 1);
    return pdf + "xref\n0 " + size + "\n" + table + "trailer\n<< /Size " + size +
           " /Root 1 0 R >>\nstartxref\n" + std::to_string(pdf.size()) + "\n%%EOF\n";
}

}  // namespace orv::test
