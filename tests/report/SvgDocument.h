#pragma once
// A balance report read back with libxml2, as a viewer would read it: well-formed XML or nothing.
#include <gtest/gtest.h>

#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <memory>
#include <string>
#include <vector>

namespace testing_report {

class SvgDocument {
 public:
  /// Parses `text`; ok() is false, with error() saying why, when it is not well-formed XML.
  explicit SvgDocument(const std::string& text) {
    doc_.reset(xmlReadMemory(text.data(), int(text.size()), "report.svg", nullptr,
                             XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!doc_)
      if (const xmlError* e = xmlGetLastError()) error_ = std::to_string(e->line) + ": " + (e->message ? e->message : "");
  }
  bool ok() const { return doc_ != nullptr; }
  const std::string& error() const { return error_; }

  /// The elements an XPath expression selects (SVG's namespace is bound to the prefix "s").
  std::vector<xmlNodePtr> Select(const std::string& path) const {
    std::vector<xmlNodePtr> found;
    if (!doc_) return found;
    std::unique_ptr<xmlXPathContext, decltype(&xmlXPathFreeContext)> context(xmlXPathNewContext(doc_.get()),
                                                                              xmlXPathFreeContext);
    xmlXPathRegisterNs(context.get(), BAD_CAST "s", BAD_CAST "http://www.w3.org/2000/svg");
    std::unique_ptr<xmlXPathObject, decltype(&xmlXPathFreeObject)> result(
        xmlXPathEvalExpression(BAD_CAST path.c_str(), context.get()), xmlXPathFreeObject);
    if (!result || !result->nodesetval) return found;
    for (int i = 0; i < result->nodesetval->nodeNr; ++i) found.push_back(result->nodesetval->nodeTab[i]);
    return found;
  }
  /// The one element `path` selects, with a test failure when there is not exactly one.
  xmlNodePtr One(const std::string& path) const {
    const auto found = Select(path);
    EXPECT_EQ(found.size(), 1u) << path;
    return found.size() == 1 ? found[0] : nullptr;
  }

 private:
  struct Free {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
  };
  std::unique_ptr<xmlDoc, Free> doc_;
  std::string error_;
};

/// An attribute of `node` ("" when absent or when `node` is null).
inline std::string Attribute(xmlNodePtr node, const char* name) {
  if (!node) return "";
  xmlChar* value = xmlGetProp(node, BAD_CAST name);
  std::string text = value ? reinterpret_cast<const char*>(value) : "";
  xmlFree(value);
  return text;
}

inline long long Figure(xmlNodePtr node, const char* name) {
  const std::string text = Attribute(node, name);
  return text.empty() ? -1 : std::stoll(text);
}

}  // namespace testing_report
