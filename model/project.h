// CProject: the one program-wide state object. It holds the album tree, the
// chosen template and its page values, the job of the current or last run, the
// start-up folders and the run statistics. Its operations are defined in the
// files of the subsystem that owns them; this header groups them the same way.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "imaging/bitmap.h"
#include "imaging/fit_to_box.h"
#include "imaging/metadata.h"
#include "imaging/picture_job.h"
#include "imaging/pool_size.h"
#include "imaging/run_report.h"
#include "imaging/watermark.h"
#include "model/job_frame.h"
#include "model/job_settings.h"
#include "model/metadata_texts.h"
#include "model/output_writer.h"
#include "model/page_slice.h"
#include "model/page_values.h"
#include "model/project_file.h"
#include "model/project_item.h"
#include "model/run_result.h"
#include "model/template_config.h"
#include "model/window_actions.h"
#include "platform/folder_lock.h"

struct ItemMarks;
namespace imaging {
class WorkerPool;
}

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
};

class CProject {
 public:
  CProject();
  ~CProject();
  CProject(const CProject&) = delete;
  CProject& operator=(const CProject&) = delete;

  // ---- Album and image tree (model/album_tree.cpp) ----
  std::vector<std::unique_ptr<CProjectItem>> items;
  std::atomic<bool> cancelRequested{false};
  bool albumsAllowed = true;

  static std::string AlbumPathOf(const CProjectItem& album);
  // The path of an album named `name` inside `parentPath` ("/" + name at the top).
  static std::string ChildAlbumPath(const std::string& parentPath, const std::string& name);
  // The album holding `albumPath`: "/" for a top-level album and for "/" itself.
  static std::string ParentAlbumPath(const std::string& albumPath);
  std::vector<CProjectItem*> Children(const std::string& albumPath) const;
  std::vector<std::string> AlbumPaths() const;
  CProjectItem& AddAlbum(const std::string& parentPath, const std::string& name);
  void RemoveImage(const CProjectItem* item);
  void DeleteAlbum(const CProjectItem* album);
  void RenameAlbum(CProjectItem* album, const std::string& newName);
  void RemoveAlbumEntry(const std::string& parentPath, const std::string& name);
  bool IsAlbumEmpty(const std::string& albumPath) const;
  bool SwapItems(const CProjectItem* a, const CProjectItem* b);
  // The marks change at once; RemakeListThumbnails makes the list thumbnail for them.
  void RotateLeft(CProjectItem* item);
  void RotateRight(CProjectItem* item);
  void ToggleFlipHorizontal(CProjectItem* item);
  void ToggleFlipVertical(CProjectItem* item);
  static void SetCaption(CProjectItem* item, const std::string& text);
  void ClearItems();
  static std::string CleanAlbumName(const std::string& name);
  static Bitmap BuildThumbnail(const std::string& filePath, int rotation, bool flipHorizontal,
                               bool flipVertical);

  // ---- Image import (model/image_import.cpp, model/folder_walk.cpp) ----
  // An album one folder walk made from a subfolder. Kept as two texts rather
  // than joined by "***": on Linux a folder name may itself contain "***".
  struct CreatedAlbum {
    std::string parentPath;
    std::string name;
  };
  using CreatedAlbumLog = std::vector<CreatedAlbum>;
  // The values of the add-folder dialog.
  struct FolderImportValues {
    std::string folderPath;
    bool includeSubfolders = false;
    bool albumsFromSubfolders = false;
    int typeFilter = 0;  // row of kImportTypeFilters (model/import_filters.h)
  };
  // The files the last import run skipped, each with its reason.
  RunReport importReport;
  // The import presets an image's marks from its EXIF orientation, so that it
  // comes out upright; off, the stored pixels are used as they are.
  bool autoOrient = true;
  // Whether items get their list thumbnail. Without it (galvora-cli, which
  // shows no list) the import reads only headers and metadata, no pixels.
  bool listThumbnails = true;
  // Appends one image item; false, with a line in importReport, when the file
  // is not taken. With list thumbnails and a worker program (`pool.program`),
  // a worker process reads the file (header, texts and the thumbnail, from the
  // EXIF thumbnail where it will do), so a file that crashes its decoder is
  // only refused.
  bool AddImage(const std::string& filePath, const std::string& fileName, std::int32_t thumbnailWidth,
                std::int32_t thumbnailHeight, const std::string& parentPath);
  // False only when `folder` cannot be listed. Links back into a folder being
  // walked are not followed.
  bool WalkFolder(const std::string& folder, const std::string& albumPath, bool includeSubfolders,
                  bool albumsFromSubfolders, const std::vector<std::string>& extensions, CreatedAlbumLog& log);
  // Removes the logged albums that stayed empty, from the last to the first.
  void RemoveEmptyCreatedAlbums(const CreatedAlbumLog& log);
  // The three import runs as the worker carries them out (window locked,
  // progress, views refreshed, `cancelRequested` cleared at the end). The front
  // end asks for the files or the folder first. Callable directly by a caller that waits.
  void ImportFiles(const std::vector<std::string>& filePaths, const std::string& albumPath);
  void ImportFolder(const FolderImportValues& values, const std::string& albumPath);
  void ImportDroppedFiles(const std::vector<std::string>& filePaths, const std::string& albumPath);
  // Start a run on the one worker of the project (IsRunActive and WaitForRun
  // cover it too) after clearing `cancelRequested`; false while a worker is active.
  bool StartImportFiles(std::vector<std::string> filePaths, std::string albumPath);
  bool StartImportFolder(FolderImportValues values, std::string albumPath);
  bool StartImportDroppedFiles(std::vector<std::string> filePaths, std::string albumPath);
  // After a project file was opened, every picture of it is imported again as
  // an import takes a file (a project file may come from anyone): a file that
  // is no picture is left out with its reason in `importReport`; a picture
  // keeps its saved caption, name, marks and place and gets its size, type,
  // camera texts and list thumbnail from the file. Pictures that are gone stay
  // as saved. A cancelled run leaves out the pictures it did not check.
  void ReimportOpenedPictures();
  bool StartReimportOpenedPictures();

  // ---- List thumbnails after marks changed (model/list_thumbnails.cpp) ----
  // One job for the pictures of one change: each thumbnail is made for the
  // marks its picture has when the job starts (in the import's worker where the
  // project has a worker program) and handed over only to a picture that still
  // has them. A picture whose thumbnail could not be made (its file gone or
  // damaged, given up, cancelled) shows none. Nothing to do without
  // `listThumbnails`. The job on this thread: callable directly by a caller that waits.
  void RemakeListThumbnails(const std::vector<CProjectItem*>& pictures);
  // The job on the project's worker; while another job is active it waits
  // and runs after it, unless Stop drops it.
  void StartRemakeListThumbnails(std::vector<CProjectItem*> pictures);

  // ---- Project types and template configuration (model/template_config.cpp) ----
  std::int32_t projectType = 0;
  std::string templateName;
  std::string noHomeText;
  std::string noUpText;
  std::string TemplateFilePath(std::int32_t projectType) const;
  TemplateNode BuildTemplateCatalogue() const;
  void AddTemplateNode(const std::string& configPath, TemplateNode& parent) const;
  // Presets and locks both settings pages from the type's configuration file.
  void ApplyTemplate(std::int32_t projectType);
  // Whether applying the type would empty the album tree (asked before choosing it).
  bool WouldClearItems(std::int32_t projectType) const;
  // The project page's choice of a catalogue node: sets `projectType`, applies
  // the template and adjusts the settings pages to the type. The root (0) applies nothing.
  void SelectProjectType(std::int32_t projectType);

  // ---- Project page preview (model/template_preview.cpp) ----
  // The information page of a group, an own-page type, 3001 or the root.
  std::string InformationPagePath(std::int32_t projectType) const;
  // The preview page of a template: the frame draft.html with the template's
  // name and sample picture; a page that names what is missing when a file is.
  std::string TemplatePreviewText(std::int32_t projectType) const;
  // Writes TemplatePreviewText to temp.html in `dataFolder`; its path, or the
  // empty text when it could not be written.
  std::string BuildTemplatePreview(std::int32_t projectType) const;
  // What the project page shows for a node: a file, or, when none can be
  // shown, a page's text to show with the information pages' folder as base.
  ProjectPreview PreviewOf(std::int32_t projectType) const;

  // ---- Page values (model/page_values.cpp) ----
  ImageSettingsValues imageSettings;
  ProjectSettingsValues projectSettings;
  CreatePageValues createPage;

  // ---- Settings file and new project (model/settings_file.cpp) ----
  // The IPTC defaults and the last project folder from `iniPath`.
  void ReadSettingsFile();
  // "Projektordner auswählen": remembers the chosen folder for the next start.
  bool SaveProjectFolder(const std::string& folder) const;
  // "Als Standard speichern": the five metadata texts become the defaults.
  bool SaveMetadataDefaults() const;
  // "Neues Projekt" after the user said yes: empties the tree, proposes a new
  // name in the project folder and forgets the watermark. Template and settings stay.
  void NewProject();

  // ---- Project files (model/project_file_write.cpp, model/project_file_read.cpp) ----
  // The file the project was last opened from or saved to; empty for a new one.
  std::string projectFilePath;
  // Writes the project to `path` (complete or not at all) and makes it the project's file.
  ProjectFileResult SaveProjectFile(const std::string& path);
  // Replaces the project by the one saved in `path`; a refused file changes
  // nothing. Items come without thumbnails: the front end builds what it shows.
  ProjectFileResult OpenProjectFile(const std::string& path);
  // The text a save to `path` writes (its relative paths start from its folder).
  std::string ProjectFileText(const std::string& path) const;
  // The project as it is now counts as saved: HasUnsavedChanges compares with it.
  void MarkUnchanged();
  bool HasUnsavedChanges() const;

  // ---- Start-up (model/startup.cpp) ----
  // The program's own name; any other name for the executable ends the process.
  static constexpr const char* kProgramName = "galvora";
  // Fills the folders from the program folder and the user's folders, reads the
  // settings file and proposes a time stamp as the project name.
  void InitialiseFolders(const std::string& programFolder);
  int screenDpi = 96;
  std::string appFolder;
  std::string configFolder;
  std::string draftsFolder;
  std::string ctrlFolder;
  std::string projectFolder;
  std::string dataFolder;
  std::string iniPath;
  Rgb frameColor{128, 128, 128};
  Rgb panelColor{239, 239, 239};
  Rgb labelTextColor{0, 0, 0};
  Rgb windowColor{224, 224, 224};

  // ---- Generation job and run (engine/generation_run.cpp) ----
  JobSettings settings;
  mutable RunReport report;  // thread-safe; also written by the const pipeline
  WindowActions* window = &noWindowActions_;
  // The output folder of the last run that started. The output page, "Öffnen"
  // and the upload use it, so editing the create page afterwards moves nothing.
  std::string lastRunFolder;
  struct CreateResult {
    enum class Outcome { Started, NeedsOwnPage, NoProjectType, RunActive, OutputBusy };
    Outcome outcome = Outcome::Started;
    std::string text;  // a message for the front end to show, and its caption
    std::string caption;
  };
  // The create command, once the front end has taken the pages' controls into
  // their values. NeedsOwnPage: the front end asks for the page, then calls again.
  CreateResult OnCreateProject();
  // The whole run. Started on the worker by OnCreateProject; may also be called
  // directly by a caller that waits for it. Returns what it wrote; its outcome
  // counts the failures in `report`: none when every file was written.
  RunResult RunGeneration();
  // ---- Background jobs (model/project_jobs.cpp, model/job_frame.h) ----
  // The Stop button (the front end hides the button itself).
  void RequestCancel() { jobs_.RequestCancel(); }
  // Waits until the worker has ended. Never from a thread that carries out the
  // worker's blocking window actions.
  void WaitForRun() { jobs_.Wait(); }
  // Whether a job (a run or an import) is active.
  bool IsRunActive() const { return jobs_.Active(); }
  JobFrame::State JobState() const { return jobs_.CurrentState(); }
  // Runs `work` on the project's one worker after clearing `cancelRequested`;
  // false while a job is active.
  bool StartWorker(std::function<void()> work) { return jobs_.Start(std::move(work)); }
  // Carries out `work` in the job frame on this thread: window locked, then
  // unlocked, `cancelRequested` cleared, the outcome counted from `jobReport`
  // and handed to the window.
  WorkOutcome RunJob(WorkOutcome::Work kind, const RunReport* jobReport, const std::function<void()>& work);

  // ---- Output folder (engine/output_folder.cpp) ----
  // Creates the run's output folder and takes its lock, held until the run ends.
  platform::FolderLock::Result LockOutputFolder();
  void UnlockOutputFolder();
  // Creates the folder and writes the output marker; false, with one entry
  // in the report saying why, when the folder cannot be made or written.
  bool OutputFolderUsable();
  // When writes failed for the whole folder (disk full, read-only), replaces
  // their entries by one that says so and returns true: the run ends there.
  bool EndRunOnFolderFailure();
  // The one check of every file or folder the run writes, enters or renames
  // into place: true when `target` lies inside the output folder
  // (settings.projectPath), links followed; otherwise the report names it
  // (read from `source`, if any) and the caller writes nothing.
  bool MayWriteOutput(const std::string& source, const std::string& target) const;
  // Every file and folder of a run goes through it: unchanged files stay
  // untouched, and the folder's build manifest follows what is on disk.
  OutputWriter output;
  // What a run with the pages' values would do to each file of its output
  // folder, without writing anything; not while a run is active.
  std::vector<PlannedFile> PlanOutput();

  // ---- Publishing (engine/publish.cpp) ----
  // Where the site is published ("sftp://anna@example.org/www"): protocol,
  // user, server, port and folder, kept in the project file. Never a password.
  std::string publishAddress;

  // ---- Output images (engine/output_images.cpp) ----
  // One row of the create page's list of planned output files.
  struct OutputListRow {
    std::string inputFile, inputFormat, outputFile, outputFormat, folder;
    bool operator==(const OutputListRow&) const = default;
  };
  // Writes the pictures of one size for every image; `size` ("A", "B", "C")
  // names the size in the progress reports. True when every picture was written.
  bool ProduceImages(const std::string& folder, std::int32_t boxWidth, std::int32_t boxHeight,
                     const std::string& prefix, const std::string& size);
  // One size of a run: its box, its file name prefix and its name ("A").
  struct SizeToMake {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::string prefix;
    std::string name;
  };
  // Names the pictures of every size for every image (A before B before C, as
  // the pages expect), then decodes each image once for all of its sizes.
  // Progress counts images as they are finished. True when every picture was written.
  bool ProduceSizes(const std::string& folder, const std::vector<SizeToMake>& sizes);
  // The one place where a run's picture names reach the items: appended to
  // `outputFiles` (a size at a time or all at once), with `outputIndex`.
  void RecordPictureOutputs(const std::vector<PictureOutputs>& outputs);
  // Where the run's pictures are converted: in a pool of worker processes
  // running `pool.program` (set at start-up to galvora-worker beside the
  // program), or in this process when it is empty.
  imaging::PoolLimits pool;

  std::vector<OutputListRow> RefreshOutputList();

  // ---- Image pipeline, watermark and metadata (model/project_pictures.cpp) ----
  // The work is done by the free functions of imaging/, which a worker process
  // runs too; these members hand them the project's settings.
  using Size = imaging::Size;
  static Size FitToBox(std::int32_t w, std::int32_t h, std::int32_t boxWidth, std::int32_t boxHeight) {
    return imaging::FitToBox(w, h, boxWidth, boxHeight);
  }
  // The watermark working set of a run converted in this process.
  imaging::PreparedWatermarks watermarks;
  // Prepares `watermarks`; false when there is no watermark or it cannot be read.
  bool PrepareWatermark();
  void ReleaseWatermark();
  // Decodes the job's source once and writes every target from it; `true` for
  // each target written. Every failure goes into `report`.
  std::vector<bool> ConvertPicture(const imaging::PictureJob& job) const;
  // ConvertPicture for one target: true when the output file was written.
  bool ProcessImage(std::int32_t rotation, bool flipHorizontal, bool flipVertical,
                    const std::string& sourcePath, std::int32_t boxWidth, std::int32_t boxHeight,
                    const std::string& outputPath, const std::string& caption) const;
  // Caption and EXIF texts of a picture being imported, by the caption options
  // of the project settings page. Texts come back as UTF-8.
  void ReadImageMetadata(FIBITMAP* dib, const std::string& filePath, CProjectItem& item) const;
  using IptcEncoding = imaging::IptcEncoding;
  IptcEncoding WriteMetadata(FIBITMAP* dib, const std::string& caption) const;
  static void SetIptcText(FIBITMAP* dib, const char* key, const std::string& text) {
    imaging::SetIptcText(dib, key, text);
  }
  static void SetCommentText(FIBITMAP* dib, const char* key, const std::string& text) {
    imaging::SetCommentText(dib, key, text);
  }
  static constexpr const char* kOriginatingProgram = imaging::kOriginatingProgram;
  std::string iptcTitle;
  std::string iptcCaption;
  std::string iptcAuthor;
  std::string iptcCopyright;
  std::string jpegComment;
  // The metadata texts and the IPTC dialog (model/metadata_texts.cpp).
  MetadataTexts CurrentMetadataTexts() const;
  // "Übernehmen": each text without line breaks and trimmed.
  void SetMetadataTexts(const MetadataTexts& texts);
  // "Als Standard speichern": written as given (line breaks as blanks) in the
  // order TITLE, AUTHOR, CAPTION, COPYRIGHT, JPEGCOMMENT; false when any failed.
  bool SaveMetadataDefaults(const MetadataTexts& texts) const;

  // ---- Drafts and placeholders (pages/draft_pages.cpp, pages/page_headings.cpp) ----
  // The draft or own page the current run's writer read, "gvr_image_folder" replaced.
  std::string draftText;
  // "images/_gvr_1001": where pages find the copied template resources.
  std::string ResourceFolderUrl() const;
  // The draft `fileName` ("webalb.html") in the folder of the project type.
  std::string DraftPath(const std::string& fileName) const;
  // draftText := the file with "gvr_image_folder" replaced; false (and reported) when unreadable.
  bool ReadDraft(const std::string& path);
  // Writes a finished page; with `draft` set the colour and font placeholders are filled too.
  bool WritePage(const std::string& path, const std::string& page, bool draft);
  std::string StripScripts(const std::string& text) const;
  // Fills the colour and font placeholders in `text`; returns the number replaced.
  int FillStylePlaceholders(std::string& text) const;
  // Fills the placeholders of a style sheet given as its file's bytes; false
  // when it has none.
  bool ApplyStylePlaceholders(std::string& fileBytes) const;
  std::string MakeAlbumTitle(const std::string& albumPath) const;
  std::string BuildStyleBlock() const;
  std::string BuildPageNumberNav(std::int32_t first, std::int32_t last, std::int32_t current) const;
  std::string BuildSlideNumberNav(std::int32_t first, std::int32_t last, std::int32_t current) const;

  // ---- Web album (pages/web_album.cpp, pages/album_page.cpp) ----
  // The run's web album step: reads the draft, numbers and writes every album's
  // pages. False when the draft could not be read.
  bool WriteWebAlbumPages(const std::string& folder);
  using AlbumPageWriter = void (CProject::*)(const PageSlice&);
  // Numbers the pages of album `albumPath` and of every album below it, in
  // pre-order from `nextPage`, and hands each page to `writePage`. Returns the
  // next free page number, or -1 when `columns` is less than 1.
  std::int32_t WalkAlbum(const std::string& folder, const std::string& albumPath,
                         std::int32_t nextPage, std::int32_t upPage,
                         AlbumPageWriter writePage = &CProject::WriteAlbumPage);
  // One web album page; the variant (with or without slideshow) follows projectType.
  void WriteAlbumPage(const PageSlice& slice);

  // ---- Slideshows (pages/slideshows.cpp) ----
  bool WriteHtmlSlideshow(const std::string& folder);
  bool WriteAlbumSlidePages(const std::string& folder);
  bool WritePreviewSlideshow(const std::string& folder);
  bool WriteScriptSlideshow(const std::string& folder);

  // ---- Own web page (pages/own_page*.cpp) ----
  // The run's own-page step for types 2001, 2002 and 2003.
  void WriteOwnWebPage(const std::string& folder);
  // draftText := the user's page; false (and reported) when there is none with the marker.
  bool ReadOwnPage();
  // Type 2001: one page of an album's picture table, handed over by WalkAlbum.
  void WriteOwnAlbumPage(const PageSlice& slice);
  // Type 2002: one page per item, each with one picture.
  void WriteOwnPicturePages(const std::string& folder);
  // Type 2003: one page with the script slideshow.
  void WriteOwnSlideshowPage(const std::string& folder);
  // Writes the user's page with every marker replaced by `block`.
  bool WriteOwnPageFile(const std::string& path, const std::string& block);
  // The address of button picture `file` ("first.gif") of the chosen control set.
  std::string ControlButtonUrl(std::string_view file) const;
  // Minimum height of the cell that holds the button bar of types 2002 and 2003.
  std::int32_t ButtonRowHeight() const;

  // ---- Output layout and statistics (pages/output_layout.cpp) ----
  std::int32_t controlSet = 101;  // button set of the own-page types, written with four digits
  std::int64_t fileCount = 0;
  std::int64_t folderCount = 0;
  std::int64_t totalBytes = 0;
  void CopyTemplateResources(const std::string& folder);
  void CopyControlSet(const std::string& folder);
  std::int64_t CountOutput(const std::string& folder);
  // Counts the output, refreshes the output page and points its preview at the first page.
  void SummarizeOutput(const std::string& folder);

 private:
  std::string unchangedText_;  // the project file text of the last saved state
  // The worker that makes list thumbnails: during one import, ended with it,
  // or kept from a change of marks until the next import ends.
  std::unique_ptr<imaging::WorkerPool> importPool_;
  friend void EndImportPool(CProject& project);
  imaging::WorkerPool& ImportPool();  // started when first needed
  // The list thumbnail of a picture taken before for `marks`: in a worker
  // process where the project has one. Empty when it could not be made.
  Bitmap ListThumbnailOf(const std::string& filePath, const ItemMarks& marks);
  // What an import learns from one picture file: size, type, caption, camera
  // texts, marks and, with `listThumbnails`, the list thumbnail.
  struct PictureRead {
    CProjectItem item;
    std::string failure;  // why the file is not taken, to follow "the file"
    ReportKind failureKind = ReportKind::Skipped;  // Damaged when the picture itself is at fault
    std::string warning;  // damage the decoder worked around
  };
  // Reads `filePath` as the import does (in a worker where the project has
  // one); `keptMarks` are the marks of a picture taken before, else the marks
  // come from the picture's orientation when `autoOrient` is set.
  PictureRead ReadPictureFile(const std::string& filePath, std::int32_t thumbnailWidth,
                              std::int32_t thumbnailHeight, const ItemMarks* keptMarks);
  // The work of the list thumbnails' job.
  void MakeListThumbnails(const std::vector<CProjectItem*>& pictures);
  NoWindowActions noWindowActions_;
  platform::FolderLock outputLock_;  // the run's output folder, while it runs
  // The jobs' worker. Declared last so that it is joined before any other
  // member goes: the process never ends under a running worker.
  JobFrame jobs_{cancelRequested};
};
