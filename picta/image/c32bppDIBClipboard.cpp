/*
 * Takes a picture from the clipboard as a bitmap, and file lists from a drop or the clipboard,
 * reporting absent data by false or 0.
 */
#include "picta/image/c32bppDIB.h"
#include "platform/ui/Clipboard.h"

namespace picta {

namespace ui = platform::ui;

bool c32bppDIB::LoadPicture_ClipBoard()
{
    // The first format present decides: if its bitmap cannot be had, the later ones are not tried.
    for (const int format : { ui::CF_BITMAP, ui::CF_DIB, ui::CF_ENHMETAFILE, ui::CF_METAFILEPICT }) {
        if (!ui::clipboard::GetFormat(format))
            continue;
        const platform::gdi::HBITMAP bitmap = ui::clipboard::GetBitmap();
        if (!bitmap)
            return false;
        return LoadPicture_StdPicture(
            modParsers::StdPictureFromHandle(bitmap, platform::ole::PICTYPE_BITMAP));
    }
    return false;
}

bool c32bppDIB::GetDroppedFileNames(ui::DataObject* OLEDragDrop_DataObject) const
{
    if (!OLEDragDrop_DataObject || !OLEDragDrop_DataObject->GetFormat(ui::CF_HDROP))
        return false;
    ByteArray dropData;
    if (!OLEDragDrop_DataObject->GetFileDropData(dropData))
        return false;
    OLEDragDrop_DataObject->Files() = ui::LocalFilesFromUriList(dropData);
    return true;
}

int32_t c32bppDIB::GetPastedFileNames(std::vector<std::string>& ListOfFiles) const
{
    // Collected separately so that ListOfFiles stays untouched when there is nothing to paste.
    std::vector<std::string> files;
    if (!ui::clipboard::GetFileList(files) || files.empty())
        return 0;
    ListOfFiles = std::move(files);
    return int32_t(ListOfFiles.size());
}

} // namespace picta
