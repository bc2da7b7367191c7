// Captions read from XMP packets: the first entry of dc:description, with
// XML's escapes undone; nothing where there is none or the packet is cut off.
#include "imaging/xmp_caption.h"

#include <gtest/gtest.h>

namespace {

// Wraps the given markup in a whole packet whose dc:title also holds an rdf:li entry. Packet("")
// gives "", which shows the title's entry is never taken for the caption.
std::string Packet(const std::string& description) {
  return "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF><rdf:Description rdf:about='' "
         "xmlns:dc='http://purl.org/dc/elements/1.1/'><dc:title><rdf:Alt><rdf:li xml:lang='x-default'>Titel"
         "</rdf:li></rdf:Alt></dc:title>" +
         description + "</rdf:Description></rdf:RDF></x:xmpmeta>";
}

TEST(XmpCaption, TakesTheFirstDescriptionEntry) {
  // In the second case the named and numeric references are undone. The unknown name and the
  // malformed hex reference stay as written, and &#0; is dropped, so two blanks remain where it
  // stood. The last three cases have no description, a packet cut off inside the entry, and an
  // empty string; each gives "".
  const std::pair<std::string, std::string> cases[] = {
      {Packet("<dc:description><rdf:Alt><rdf:li xml:lang='x-default'>Am Strand</rdf:li>"
              "<rdf:li xml:lang='en'>On the beach</rdf:li></rdf:Alt></dc:description>"),
       "Am Strand"},
      {Packet("<dc:description><rdf:Alt><rdf:li xml:lang='x-default'>M&#246;we &amp; &lt;Meer&gt; &#x2013; "
              "&quot;Sylt&apos;s&quot; &unknown; &#0; &#xZZ;</rdf:li></rdf:Alt></dc:description>"),
       "Möwe & <Meer> – \"Sylt's\" &unknown;  &#xZZ;"},
      {Packet("<dc:description><rdf:Alt><rdf:li xml:lang='x-default'>Zürich</rdf:li></rdf:Alt></dc:description>"),
       "Zürich"},
      {Packet("<dc:description><rdf:Alt><rdf:li xml:lang='x-default'/></rdf:Alt></dc:description>"), ""},
      {Packet(""), ""},  // a title only
      {Packet("<dc:description><rdf:Alt><rdf:li xml:lang='x-default'>Cut off"), ""},
      {"", ""},
  };
  for (const auto& [packet, caption] : cases) EXPECT_EQ(imaging::XmpDescription(packet), caption) << packet;
}

}  // namespace
