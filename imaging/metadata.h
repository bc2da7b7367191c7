// Image metadata: the caption and EXIF texts read when a picture is imported,
// and the comment and IPTC tags written into every JPEG a run produces.
#pragma once

#include <FreeImage.h>

#include <string>

#include "imaging/picture_facts.h"
#include "imaging/written_texts.h"

namespace imaging {

// Where an imported picture's caption comes from, tried in this order.
struct CaptionSources {
  bool iptc = false;
  bool jpegComment = false;
  bool exif = false;
  bool fileName = false;  // the file name without its extension, taken over the others
};

// Fills the caption and the seven EXIF texts of `facts` from the picture's
// tags; texts come back as UTF-8.
void ReadPictureTexts(FIBITMAP* dib, const std::string& filePath, const CaptionSources& sources,
                      PictureFacts& facts);

// The program and its version (the project's version; the floors below the
// front ends do not see GALVORA_VERSION, a test keeps the two equal).
inline constexpr const char* kOriginatingProgram = "Ostrel Galvora 2.03";

// How the IPTC texts of a picture are encoded: Windows-1252 when every
// character fits (what readers without a character set marker expect), else
// UTF-8, which the saved file must then declare in dataset 1:90.
enum class IptcEncoding { Windows1252, Utf8 };
// Writes the comment and IPTC tags `texts` give a picture with `caption`.
IptcEncoding WriteMetadata(FIBITMAP* dib, const std::string& caption, const MetadataTexts& texts);
void SetIptcText(FIBITMAP* dib, const char* key, const std::string& text);
void SetCommentText(FIBITMAP* dib, const char* key, const std::string& text);

}  // namespace imaging
