// The JavaScript slideshow (5xxx): the script byte for byte, its variants, the
// escaping of its strings, and the one page it writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/html_text.h"
#include "pages/slideshow_script.h"
#include "slideshow_fixture.h"

namespace slideshow_test {
namespace {

using testing_support::PageNames;

// A minimal draft whose OSTREL_GALVORA words are filled by WriteScriptSlideshow. The tests below
// read the title, counter, comment and image paragraphs back out of the finished page. The
// escaping test expects no broken links afterwards, so its gvr_image_folder references must end up
// naming files that exist.
const char* const kScriptDraft =
    "<html>\n"
    "<head>\n"
    "<title>OSTREL_GALVORA_TITLE</title>\n"
    "<link rel=\"stylesheet\" type=\"text/css\" href=\"gvr_image_folder/gvr.css\">\n"
    "<script type=\"text/javascript\">\n"
    "OSTREL_GALVORA_JAVA_CODE\n"
    "</script>\n"
    "</head>\n"
    "<body>\n"
    "<p id=\"Galvora_Counter\">OSTREL_GALVORA_CURRENTIMAGE</p>\n"
    "<p id=\"Galvora_Comment\">OSTREL_GALVORA_COMMENT</p>\n"
    "<p id=\"image\">OSTREL_GALVORA_IMAGE</p>\n"
    "<p><a href=\"javascript:Galvora_goback()\"><img src=\"gvr_image_folder/back.gif\"></a>\n"
    "<a href=\"javascript:Galvora_gonext()\"><img src=\"gvr_image_folder/next.gif\"></a></p>\n"
    "</body>\n"
    "</html>\n";

// Everything after the image arrays up to the end of the transparency function.
const std::string kControls =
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

// Ends with the bare header of Galvora_update because its body differs with and without fade, so
// each expected script appends its own body here.
const std::string kPictureFunctions =
    "function Galvora_img(image_location)\n"
    "{this.image_item = new Image();\n"
    "this.image_item.src = image_location;}\n"
    "function Galvora_getimg(imageObj) \n"
    "{return(imageObj.image_item.src)}\n"
    "function Galvora_changetext(src, txt)\n"
    "{document.getElementById(src).innerHTML=txt;}\n"
    "function Galvora_update() \n";

// Runs `script` in node with a stand-in for the browser and prints every
// picture, caption and link of its arrays as hexadecimal bytes, one a line.
std::string ArraysSeenByNode(const std::string& script, const TempDir& dir) {
  // The document stub returns an object with a style so Galvora_trans can run, and the empty Image
  // lets Galvora_img store its address on a plain object. hex prints '-' for undefined, which is
  // what an item without a link entry gives.
  const std::string harness =
      "var document = {getElementById: function() { return {style: {}}; }};\n"
      "function Image() {}\n" +
      script +
      "\nfunction hex(s) { return s === undefined ? '-' : Buffer.from(s, 'utf8').toString('hex'); }\n"
      "for (var k = 0; k < Galvora_nopic; k++)\n"
      "  console.log([hex(Galvora_getimg(Galvora_imgarray[k])), hex(Galvora_comarray[k]),"
      " hex(Galvora_lnkarray[k])].join(' '));\n";
  WriteBytes(dir / "arrays.js", harness);
  int status = -1;
  // status starts at -1 so that a run which never reports success counts as failed. 2>&1 keeps
  // node's error text in the output.
  const std::string output = RunCommand("node " + ShellQuote(dir / "arrays.js") + " 2>&1", &status);
  // The prefix makes the comparison fail and show node's message instead of a partial list.
  return status == 0 ? output : "node failed: " + output;
}

// Writes two lowercase digits per byte, high half first, so "A" (0x41) gives "41". This matches
// node's Buffer hex output, and the expected rows can therefore be compared byte for byte.
std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  // Reading unsigned char keeps UTF-8 bytes such as those of "ü" at or above 0x80, so shifting by
  // four gives a digit from 8 to f.
  for (unsigned char b : bytes) {
    hex += kDigits[b >> 4];
    hex += kDigits[b & 15];
  }
  return hex.empty() ? "" : hex;
}

class ScriptSlideshow : public SlideshowProject {};

// With sizes A and B each item gets a picture from gvra and a link to gvrb, and an empty caption
// becomes "&nbsp;". The speed defaults to 5000. With fade, the fade-out starts 21 timeouts at i*2
// ms for i = 0, 5 … 100, covering 0 to 200 ms. The fade-in then repeats this 200 ms later.
TEST_F(ScriptSlideshow, TheScriptWithFadeIsWrittenAsSpecifiedByteForByte) {
  UseSizes("AB");
  project.settings.fadeEffect = 1;
  AddImage("Erster");
  AddImage("");
  // The result carries the script text, the first picture's address, the first caption and whether
  // any item got a link.
  const SlideshowScript script = BuildSlideshowScript(project.items, project.settings);
  EXPECT_EQ(script.script,
            "var Galvora_speed=5000;\n"
            "var Galvora_pic = 0;\n"
            "var Galvora_playing=0;\n"
            "Galvora_imgarray = new Array();\n"
            "Galvora_comarray = new Array();\n"
            "Galvora_lnkarray = new Array();\n"
            "Galvora_imgarray[0]=new Galvora_img('images/gvra00000.jpg');\n"
            "Galvora_lnkarray[0]=\"images/gvrb00000.jpg\";\n"
            "Galvora_comarray[0]=\"Erster\";\n"
            "Galvora_imgarray[1]=new Galvora_img('images/gvra00001.jpg');\n"
            "Galvora_lnkarray[1]=\"images/gvrb00001.jpg\";\n"
            "Galvora_comarray[1]=\"&nbsp;\";\n"
            "var Galvora_nopic = Galvora_imgarray.length;\n"
            "function Galvora_openimg()\n"
            "{GalvoraWindow = window.open(Galvora_lnkarray[Galvora_pic],\"GalvoraWindow\","
            "\"location=no,toolbar=no,status=yes,resizable=yes\");\n"
            "GalvoraWindow.focus();}\n" +
                kPictureFunctions +
                "{Galvora_fadeout(); setTimeout ('Galvora_fadein()',200);}\n" + kControls +
                "function Galvora_fadeout()\n"
                "{for(i=0;i<=100;i+=5) {setTimeout(\"Galvora_trans(\"+(100-i)+\")\",(i*2));}}\n"
                "function Galvora_fadein()\n"
                "{document['Galvora_Image'].src = Galvora_getimg(Galvora_imgarray[Galvora_pic]);\n"
                "for(i=0;i<=100;i+=5) {setTimeout(\"Galvora_trans(\"+i+\")\",(i*2));}"
                "Galvora_changetext('Galvora_Counter', (Galvora_pic+1) + '/' + Galvora_nopic);\n"
                "Galvora_changetext('Galvora_Comment', Galvora_comarray[Galvora_pic]);\n}");
  EXPECT_EQ(script.firstPicture, "images/gvra00000.jpg");
  EXPECT_EQ(script.firstCaption, "Erster");
  EXPECT_TRUE(script.anyLink);
  // An empty string means node parsed the script without a syntax error.
  EXPECT_EQ(NodeSyntaxErrors(script.script, dir), "");
}

// slideDuration goes straight into Galvora_speed. With only size A there are no link entries and
// no Galvora_openimg, and Galvora_update swaps picture and texts at once.
TEST_F(ScriptSlideshow, WithoutFadeTheChangeIsImmediate) {
  UseSizes("A");
  project.settings.slideDuration = 2500;
  AddImage("Erster");
  const SlideshowScript script = BuildSlideshowScript(project.items, project.settings);
  EXPECT_EQ(script.script,
            "var Galvora_speed=2500;\n"
            "var Galvora_pic = 0;\n"
            "var Galvora_playing=0;\n"
            "Galvora_imgarray = new Array();\n"
            "Galvora_comarray = new Array();\n"
            "Galvora_lnkarray = new Array();\n"
            "Galvora_imgarray[0]=new Galvora_img('images/gvra00000.jpg');\n"
            "Galvora_comarray[0]=\"Erster\";\n"
            "var Galvora_nopic = Galvora_imgarray.length;\n" +
                kPictureFunctions +
                "{document['Galvora_Image'].src = Galvora_getimg(Galvora_imgarray[Galvora_pic]);\n"
                "Galvora_changetext('Galvora_Comment', Galvora_comarray[Galvora_pic]);\n"
                "Galvora_changetext('Galvora_Counter', (Galvora_pic+1) + '/' + Galvora_nopic);}\n" +
                kControls);
  EXPECT_FALSE(script.anyLink);
  EXPECT_EQ(NodeSyntaxErrors(script.script, dir), "");
}

// With size B off but C on, the items' second entries still make links; the
// picture's anchor needs the function that opens them.
TEST_F(ScriptSlideshow, LinksFromSizeCStillGetTheirOpeningFunction) {
  UseSizes("AC");
  AddImage("Erster");
  const SlideshowScript script = BuildSlideshowScript(project.items, project.settings);
  EXPECT_TRUE(script.anyLink);
  EXPECT_NE(script.script.find("Galvora_lnkarray[0]=\"images/gvrc00000.jpg\";\n"), std::string::npos);
  EXPECT_NE(script.script.find("function Galvora_openimg()\n"), std::string::npos);
}

// The addresses in the script pass through the page's tidying like the rest.
TEST_F(ScriptSlideshow, AddressesInTheScriptKeepNamingTheirFiles) {
  // The folder "/Tag  1 #2" loses its leading slash and lands under images/. In a run of spaces
  // the first is kept and the next becomes %20, and "#" becomes %23 so it is not read as a
  // fragment: "Tag %201 %232".
  UseSizes("AB");
  AddImage("Erster", "/Tag  1 #2");
  const SlideshowScript script = BuildSlideshowScript(project.items, project.settings);
  EXPECT_NE(script.script.find("new Galvora_img('images/Tag %201 %232/gvra00000.jpg');\n"), std::string::npos)
      << script.script;
  EXPECT_NE(script.script.find("Galvora_lnkarray[0]=\"images/Tag %201 %232/gvrb00000.jpg\";\n"),
            std::string::npos);
  EXPECT_EQ(script.firstPicture, "images/Tag %201 %232/gvra00000.jpg");
}

// Seven items, the first with an empty caption; the run must still produce a single page.
TEST_F(ScriptSlideshow, AWholeRunWritesOnePage) {
  UseDraft(5001, "javasld.html", kScriptDraft);
  UseSizes("AB");
  project.settings.fadeEffect = 1;
  AddImage("");
  for (int i = 1; i < 7; ++i) AddImage("Bild " + std::to_string(i));
  WritePictures();
  project.albumsAllowed = false;
  project.CopyTemplateResources(out);

  // Pictures and template resources have to be in place before the page is written, and
  // summarizing follows.
  ASSERT_TRUE(project.WriteScriptSlideshow(out));
  project.SummarizeOutput(out);

  EXPECT_EQ(PageNames(out), std::vector<std::string>{"gvr00000.htm"});
  const std::string page = Page("gvr00000.htm");
  const std::string script = BuildSlideshowScript(project.items, project.settings).script;
  // The draft puts a line break after the code placeholder, hence the trailing "\n".
  EXPECT_EQ(Between(page, "<script type=\"text/javascript\">\n", "</script>"), script + "\n");
  EXPECT_NE(page.find("<script type=\"text/javascript\">\nvar Galvora_speed=5000;\nvar Galvora_pic = 0;\n"),
            std::string::npos);
  EXPECT_EQ(Between(page, "<p id=\"Galvora_Counter\">", "</p>"), "1/7");
  // The page shows the first caption empty, while its array entry holds "&nbsp;".
  EXPECT_EQ(Between(page, "<p id=\"Galvora_Comment\">", "</p>"), "") << "the first caption as it is";
  EXPECT_NE(page.find("Galvora_comarray[0]=\"&nbsp;\";"), std::string::npos);
  EXPECT_EQ(Between(page, "<p id=\"image\">", "</p>"),
            "<a href=\"javascript:Galvora_openimg()\"><img name=\"Galvora_Image\" id=\"Galvora_Image\" "
            "src=\"images/gvra00000.jpg\" border=\"0\"></a>\n");
  EXPECT_NE(page.find("<title>Urlaub 2009</title>"), std::string::npos);
  ExpectSoundOutput();
  // The preview points at the page itself, as RunResultPath does for 5001.
  EXPECT_EQ(window.Actions().back(), "PointPreview(" + out + "gvr00000.htm)");
}

// With only size A no item has a link, so the picture gets no anchor. Even with noJavaScript set
// the script is still written. fadeEffect is left unset, so the fade functions are absent while
// Galvora_trans remains part of the shared controls.
TEST_F(ScriptSlideshow, WithoutLinksThePictureHasNoAnchorAndScriptsStayWithoutJavaScript) {
  UseDraft(5001, "javasld.html", kScriptDraft);
  UseSizes("A");
  project.settings.noJavaScript = 1;
  AddImage("Eins");
  ASSERT_TRUE(project.WriteScriptSlideshow(out));
  const std::string page = Page("gvr00000.htm");
  EXPECT_EQ(Between(page, "<p id=\"image\">", "</p>"),
            "<img name=\"Galvora_Image\" id=\"Galvora_Image\" src=\"images/gvra00000.jpg\" border=\"0\">\n");
  EXPECT_NE(page.find("var Galvora_speed=5000;"), std::string::npos);
  EXPECT_EQ(page.find("Galvora_fadeout"), std::string::npos);
  EXPECT_EQ(page.find("Galvora_fadein"), std::string::npos);
  EXPECT_NE(page.find("function Galvora_trans(trans)"), std::string::npos);
  ExpectEveryScriptParses();
}

// Captions and addresses are the user's bytes: quotes, backslashes, line
// breaks and "</script>" must neither end a string nor the script, and the
// script must hold each caption as the HTML text it puts on the page.
TEST_F(ScriptSlideshow, StringsInTheScriptAreEscapedAndReadBackUnchanged) {
  UseDraft(5001, "javasld.html", kScriptDraft);
  // An apostrophe in the storage folder tests the single-quoted Galvora_img strings; pictures then
  // live under this folder instead of images/.
  project.settings.storageFolder = "Pia's Bilder";
  UseSizes("AB");
  const std::vector<std::string> captions = {
      "Sag \"Hallo\"", "C:\\Fotos\\neu", "zwei\nZeilen", "</script><script>alert(1)</script>",
      "<!--<script>", "Müller's <i>Garten</i>", "OSTREL_GALVORA_IMAGE"};
  for (const std::string& caption : captions) AddImage(caption);
  AddAlbum("Urlaub", "Ein Album");
  WritePictures();
  project.CopyTemplateResources(out);

  ASSERT_TRUE(project.WriteScriptSlideshow(out));

  const std::string page = Page("gvr00000.htm");
  const std::vector<std::string> scripts = ScriptsIn(page);
  // A caption holding "</script>" that was written unescaped would split the page into more than
  // one script.
  ASSERT_EQ(scripts.size(), 1u) << "a caption must not end the script early";
  EXPECT_EQ(NodeSyntaxErrors(scripts[0], dir), "");
  std::string expected;
  for (std::size_t i = 0; i < captions.size(); ++i) {
    // For example i = 3 gives "00003", the number in gvra00003.jpg.
    const std::string number = ZeroPadded(static_cast<std::int32_t>(i), 5);
    expected += Hex("file://" + out + "Pia's Bilder/gvra" + number + ".jpg") + " " + Hex(HtmlText(captions[i])) +
                " " + Hex("Pia's Bilder/gvrb" + number + ".jpg") + "\n";
  }
  // The album row has an empty picture address, which hexes to nothing and leaves the line
  // starting with a space. It has no link entry, which prints '-'.
  expected += " " + Hex("Ein Album") + " -\n";
  // node's Image stand-in keeps the address as given, not resolved against the page.
  ReplaceAll(expected, Hex("file://" + out), "");
  EXPECT_EQ(ArraysSeenByNode(scripts[0], dir), expected);
  // On the page the first caption is HTML text, so its quotes appear as &quot;.
  EXPECT_EQ(Between(page, "<p id=\"Galvora_Comment\">", "</p>"), "Sag &quot;Hallo&quot;")
      << "the caption is HTML text";
  // No broken links means the apostrophe folder and the draft's stylesheet and button references
  // all resolve.
  EXPECT_EQ(testing_support::BrokenLinksBelow(out), std::vector<std::string>{});
}

// An album first in the list gets an empty picture address. Its caption fills the comment
// paragraph, and it counts toward the total, giving "1/2".
TEST_F(ScriptSlideshow, AnAlbumFirstGivesAnEmptyPictureAndItsCaption) {
  UseDraft(5001, "javasld.html", kScriptDraft);
  UseSizes("A");
  AddAlbum("Urlaub", "Ein Album");
  AddImage("Zwei");
  ASSERT_TRUE(project.WriteScriptSlideshow(out));
  const std::string page = Page("gvr00000.htm");
  EXPECT_NE(page.find("Galvora_imgarray[0]=new Galvora_img('');\n"), std::string::npos);
  EXPECT_EQ(Between(page, "<p id=\"Galvora_Comment\">", "</p>"), "Ein Album");
  EXPECT_EQ(Between(page, "<p id=\"Galvora_Counter\">", "</p>"), "1/2");
  ExpectEveryScriptParses();
}

}  // namespace
}  // namespace slideshow_test
