// Builds the JavaScript slideshow's script text.
#include "pages/slideshow_script.h"

#include "pages/draft_text.h"
#include "pages/html_text.h"
#include "pages/script_text.h"

namespace {

// Declares the three arrays that AppendItem fills by picture number. Only items with a second
// output entry get a Galvora_lnkarray entry, so that array can have holes.
const char* const kPrologue =
    "Galvora_imgarray = new Array();\n"
    "Galvora_comarray = new Array();\n"
    "Galvora_lnkarray = new Array();\n";

// Opens the link of the current picture Galvora_pic in a window named "GalvoraWindow". Because the
// window has a name, later clicks load into the same window instead of opening new ones.
const char* const kOpenImage =
    "function Galvora_openimg()\n"
    "{GalvoraWindow = window.open(Galvora_lnkarray[Galvora_pic],\"GalvoraWindow\","
    "\"location=no,toolbar=no,status=yes,resizable=yes\");\n"
    "GalvoraWindow.focus();}\n";

// Galvora_img creates an Image and sets its src, so the browser starts fetching every picture as
// soon as the arrays are built. Galvora_changetext writes through innerHTML, which is why captions
// are made HTML text before they become script strings.
const char* const kPictureFunctions =
    "function Galvora_img(image_location)\n"
    "{this.image_item = new Image();\n"
    "this.image_item.src = image_location;}\n"
    "function Galvora_getimg(imageObj) \n"
    "{return(imageObj.image_item.src)}\n"
    "function Galvora_changetext(src, txt)\n"
    "{document.getElementById(src).innerHTML=txt;}\n";

// The body of Galvora_update when fading. It relies on kFadeFunctions being appended, which
// BuildSlideshowScript does under the same fadeEffect test. The 200 ms delay matches the length of
// the fade-out.
const char* const kUpdateWithFade = "{Galvora_fadeout(); setTimeout ('Galvora_fadein()',200);}\n";

// Shows the picture, caption and counter at once. For Galvora_pic=2 and Galvora_nopic=10 the
// counter reads "3/10".
const char* const kUpdateAtOnce =
    "{document['Galvora_Image'].src = Galvora_getimg(Galvora_imgarray[Galvora_pic]);\n"
    "Galvora_changetext('Galvora_Comment', Galvora_comarray[Galvora_pic]);\n"
    "Galvora_changetext('Galvora_Counter', (Galvora_pic+1) + '/' + Galvora_nopic);}\n";

// Stepping wraps in both directions: with 5 pictures, goback from 0 gives (0-1+5)%5 = 4.
// Galvora_play steps once and arms the timer only when it is not already playing. Galvora_timer
// re-arms itself after each step until Galvora_stop clears it. Galvora_trans sets the same opacity
// through several style properties, since different browsers read different ones.
const char* const kControls =
    "function Galvora_gofirst()\n"
    "{Galvora_pic = 0; Galvora_update();}\n"
    "function Galvora_golast() \n"
    "{Galvora_pic = Galvora_nopic-1; Galvora_update();}\n"
    "function Galvora_goback() \n"
    "{Galvora_pic = (Galvora_pic-1+Galvora_nopic) % Galvora_nopic; Galvora_update();}\n"
    "function Galvora_gonext() \n"
    "{Galvora_pic = (Galvora_pic+1) % Galvora_nopic; Galvora_update();}\n"
    "function Galvora_play() \n"
    "{Galvora_gonext();\n"
    "if (Galvora_playing==0){Galvora_timerID = setTimeout(\"Galvora_timer('Galvora_Image')\", "
    "Galvora_speed); Galvora_playing=1;}}\n"
    "function Galvora_stop() \n"
    "{if (Galvora_playing==1){clearTimeout(Galvora_timerID); Galvora_playing=0;}}\n"
    "function Galvora_timer() \n"
    "{Galvora_pic = (Galvora_pic+1) % Galvora_nopic; Galvora_update();\n"
    "Galvora_timerID = setTimeout(\"Galvora_timer('Galvora_Image')\", Galvora_speed);}\n"
    "function Galvora_trans(trans) \n"
    "{var Galvora_obj = document.getElementById('Galvora_Image').style;\n"
    "Galvora_obj.opacity = (trans/100);\n"
    "Galvora_obj.filter = \"alpha(opacity=\"+trans+\")\";\n"
    "Galvora_obj.MozOpacity = (trans/100);\n"
    "Galvora_obj.KhtmlOpacity = (trans/100);}\n";

// The last line carries no line feed after its closing brace.
const char* const kFadeFunctions =
    "function Galvora_fadeout()\n"
    "{for(i=0;i<=100;i+=5) {setTimeout(\"Galvora_trans(\"+(100-i)+\")\",(i*2));}}\n"
    "function Galvora_fadein()\n"
    "{document['Galvora_Image'].src = Galvora_getimg(Galvora_imgarray[Galvora_pic]);\n"
    "for(i=0;i<=100;i+=5) {setTimeout(\"Galvora_trans(\"+i+\")\",(i*2));}"
    "Galvora_changetext('Galvora_Counter', (Galvora_pic+1) + '/' + Galvora_nopic);\n"
    "Galvora_changetext('Galvora_Comment', Galvora_comarray[Galvora_pic]);\n}";

// An item without a picture (an album) gets an empty address: its slide shows
// no picture, and the numbering of the others stays.
std::string FirstEntry(const CProjectItem& item) {
  return item.outputFiles.empty() ? std::string() : PageAddress(item.outputFiles[0]);
}

// Index `index` is the item's slot in all three arrays, so the list order is the slide order.
void AppendItem(SlideshowScript& result, const CProjectItem& item, std::size_t index) {
  const std::string i = std::to_string(index);
  const std::string picture = FirstEntry(item);
  // The literal is single-quoted, so the address is escaped for '.
  result.script += "Galvora_imgarray[" + i + "]=new Galvora_img('" +
                   EscapeScriptString(picture, '\'') + "');\n";
  // Only item 0 fills the first-picture fields. These keep the raw values, unescaped, and stay
  // empty when the list is empty.
  if (index == 0) {
    result.firstPicture = picture;
    result.firstCaption = item.caption;
  }
  // Output entry 1 is the larger picture that a click opens. anyLink records that at least one
  // item has one.
  if (item.outputFiles.size() >= 2) {
    result.script += "Galvora_lnkarray[" + i + "]=\"" + EscapeScriptString(PageAddress(item.outputFiles[1]), '"') +
                     "\";\n";
    result.anyLink = true;
  }
  // The page shows the caption through innerHTML: HTML text first, then a script string.
  const std::string caption = item.caption.empty() ? "&nbsp;" : HtmlText(item.caption);
  // "&nbsp;" is already HTML, so it skips HtmlText. Either result is then escaped for the
  // double-quoted literal.
  result.script += "Galvora_comarray[" + i + "]=\"" + EscapeScriptString(caption, '"') + "\";\n";
}

}  // namespace

// Order matters: the variables and arrays come first, then Galvora_nopic, which reads the filled
// array's length, then the functions that use them.
SlideshowScript BuildSlideshowScript(const std::vector<std::unique_ptr<CProjectItem>>& items,
                                     const JobSettings& settings) {
  SlideshowScript result;
  // slideDuration is used directly as the setTimeout delay, which the browser reads as
  // milliseconds.
  result.script = "var Galvora_speed=" + std::to_string(settings.slideDuration) +
                  ";\nvar Galvora_pic = 0;\nvar Galvora_playing=0;\n";
  result.script += kPrologue;
  for (std::size_t i = 0; i < items.size(); ++i) AppendItem(result, *items[i], i);
  result.script += "var Galvora_nopic = Galvora_imgarray.length;\n";
  // The picture's anchor calls this function whenever some item has a link,
  // also when size B is off and the links come from size C.
  if (settings.widthB != 0 || result.anyLink) result.script += kOpenImage;
  result.script += kPictureFunctions;
  // Only the header is written here; the next line picks the body.
  result.script += "function Galvora_update() \n";
  result.script += settings.fadeEffect ? kUpdateWithFade : kUpdateAtOnce;
  result.script += kControls;
  // The fade functions are added under the same test that chose kUpdateWithFade, which calls them.
  if (settings.fadeEffect) result.script += kFadeFunctions;
  return result;
}
