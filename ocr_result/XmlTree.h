#pragma once

// Building an XML tree with TinyXML, whose parents own the nodes linked to them.

#include <tinyxml.h>

#include <memory>
#include <string>

namespace orv {

/// A new element `name` at the end of `parent`'s children; the parent owns it.
inline TiXmlElement& AppendElement(TiXmlNode& parent, const char* name) {
    auto* element = parent.LinkEndChild(std::make_unique<TiXmlElement>(name).release());
    return *element->ToElement();
}

/// A text node at the end of `parent`'s children; the parent owns it.
inline void AppendText(TiXmlNode& parent, const std::string& text) {
    parent.LinkEndChild(std::make_unique<TiXmlText>(text).release());
}

/// The document as text, indented as TinyXML prints it.
inline std::string XmlText(const TiXmlDocument& document) {
    TiXmlPrinter printer;
    document.Accept(&printer);
    return printer.Str();
}

}  // namespace orv
