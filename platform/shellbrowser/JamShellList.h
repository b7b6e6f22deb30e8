#pragma once

#include "platform/forms/Event.h"
#include "platform/shellbrowser/ShellControl.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QImage;

namespace platform::shellbrowser {

class JamShellLink;
class ThumbnailCache;
class ThumbnailWorkers;

// The files of the selected entries (SelectedFiles), full paths.
struct SelectedFileList {
    std::vector<std::string> paths;
    int32_t Count() const { return int32_t(paths.size()); }
};

// The shell file list: a folder's entries that match its filter (folders
// first when ShowFolders), in the icon (0), list (2) or report (3) view,
// kept up to date while the folder changes. The icon view shows
// thumbnails, read off the UI thread, when Thumbnails is on. Its context
// menu opens, renames and deletes (into the trash); files dragged onto it or
// one of its folders move there (Ctrl: are copied), and its files drag out
// as a text/uri-list.
class JamShellList : public ShellControl {
public:
    explicit JamShellList(const forms::ControlPlace& place);
    ~JamShellList() override;
    std::string TypeName() const override { return "JamShellList"; }
    const forms::PropertyTable& properties() const override;

    // The folder shown; setting it reads it and raises OnAddItem for each
    // entry. A folder that does not exist shows nothing.
    const std::string& Path() const { return path_; }
    void Path(std::string folder);
    // ";"-separated patterns, matched without regard to case; "" is "*".
    const std::string& Filter() const { return filter_; }
    void Filter(std::string patterns);
    bool ShowFolders() const { return showFolders_; }
    void ShowFolders(bool value);
    bool Thumbnails() const { return thumbnails_; }
    void Thumbnails(bool value);
    // 0 icons, 1 small icons, 2 list, 3 report; others raise 380.
    int16_t ViewStyle() const { return viewStyle_; }
    void ViewStyle(int16_t value);
    int32_t ThumbnailWidth() const { return thumbWidth_; }
    void ThumbnailWidth(int32_t pixels);
    int32_t ThumbnailHeight() const { return thumbHeight_; }
    void ThumbnailHeight(int32_t pixels);
    uint32_t ThumbnailBorderColor() const { return borderColor_; }
    void ThumbnailBorderColor(uint32_t color);

    // The selected entry (the current one among the selection), -1 for none.
    int32_t Selected() const;
    // An entry's caption, "" outside the list.
    std::string Items(int32_t index) const;
    int32_t ItemsCount() const;
    // An entry's full path, "" outside the list.
    std::string GetFullPath(int32_t index) const;
    // The selected files (folders left out).
    SelectedFileList SelectedFiles() const;
    // Their bytes added up.
    double SelectedFilesSize() const;
    // Empties the list and lets go of its folder.
    void Clear();

    forms::Event<> OnClick;
    forms::Event<int16_t&> OnKeyUp;
    forms::Event<> OnAddItem;
    forms::Event<> OnOperation;
    forms::Event<> OnBeforeShellDrop;
    // "open", "rename" or "delete", before the command runs.
    forms::Event<const std::string&> OnContextMenuSelect;
    // A thumbnail came in: the entry.
    forms::Event<int32_t> OnThumbnailUpdated;

    // Runs a command of the context menu on the selection, as choosing it
    // does: "open", "rename" or "delete".
    void contextCommand(const std::string& command);
    // Moves (or copies) files into the folder as a drop on the list does.
    void dropFiles(const std::vector<std::string>& files, const std::string& folder, bool copy);
    // Selects an entry alone, -1 none.
    void select(int32_t index);
    // Platform only: whether an entry shows its thumbnail.
    bool showsThumbnail(int32_t index) const;
    ThumbnailCache& thumbnailCache() const;
    ThumbnailWorkers& thumbnailWorkers() const;
    // Platform only: the widget of the view shown.
    QWidget* shownView() const;
    void retire() override;

protected:
    void linked(JamShellLink& link) override;

private:
    struct View;
    void reread();
    void showView();
    void requestThumbnails();
    void thumbnailDone(const std::string& path, const QImage& image);
    void renamed(int row, const std::string& name);
    int side() const;

    std::unique_ptr<View> view_;
    std::string path_;
    std::string filter_ = "*";
    bool showFolders_ = true;
    bool thumbnails_ = false;
    int16_t viewStyle_ = 0;
    int32_t thumbWidth_ = 96;
    int32_t thumbHeight_ = 96;
    uint32_t borderColor_ = 0x808080;
};

} // namespace platform::shellbrowser
