#include "peekbox/clsDIB.h"

clsDIB::~clsDIB()
{
    Destroy();
}

int32_t clsDIB::Create(int32_t, int32_t, eBPPCts)
{
    return 0;
}

int32_t clsDIB::CreateFromBitmapFile(const std::string&)
{
    return 0;
}

int32_t clsDIB::CreateFromResourceBitmap(const std::string&, int32_t)
{
    return 0;
}

int32_t clsDIB::CreateFromStdPicture(const platform::ole::Picture&, bool)
{
    return 0;
}

int32_t clsDIB::CreateFromClipboard()
{
    return 0;
}

int32_t clsDIB::CopyToClipboard()
{
    return 0;
}

int32_t clsDIB::CloneTo(clsDIB&)
{
    return 0;
}

bool clsDIB::Save(const std::string&)
{
    return false;
}

void clsDIB::Destroy() { }

int32_t clsDIB::LoadBlt(HDC, int32_t, int32_t, int32_t, int32_t)
{
    return 0;
}

int32_t clsDIB::Paint(HDC, int32_t, int32_t, DWORD, eStretchBltModeCts)
{
    return 0;
}

int32_t clsDIB::Stretch(
    HDC, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, DWORD, eStretchBltModeCts)
{
    return 0;
}

void clsDIB::Cls(COLORREF) { }

void clsDIB::Reset() { }

void clsDIB::SetPalette(const ByteArray&) { }

void clsDIB::GetPalette(ByteArray&) const { }

void clsDIB::GetBestFitInfo(
    int32_t, int32_t, int32_t, int32_t, int32_t& bfx, int32_t& bfy, int32_t& bfW, int32_t& bfH, bool)
{
    bfx = bfy = 0;
    bfW = bfH = 1;
}

int32_t clsDIB::BytesPerScanline() const
{
    return 0;
}

platform::ole::Picture clsDIB::Image() const
{
    return {};
}
