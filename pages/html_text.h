// Text from pictures and from the user as it goes into a page. Captions,
// names and titles come from files anyone can hand the user; written raw, a
// "<" in them would become markup and could run script on the published site.
#pragma once

#include <string>
#include <string_view>

// `text` as HTML text or attribute value: & < > " ' become character
// references, so the browser shows exactly `text`. The words that start our
// placeholders (GVR_, OSTREL_) get their underscore as a reference too, so a
// caption is never filled again by a later placeholder of the same page.
// Other bytes, line breaks included, pass unchanged.
std::string HtmlText(std::string_view text);
