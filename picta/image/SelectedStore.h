#pragma once

#include "picta/image/c32bppDIB.h"

namespace picta {

// A store's section selected into its memory DC for one call; the DC and
// the selection are left as they were found. A null store selects nothing.
class SelectedStore {
public:
    explicit SelectedStore(c32bppDIB* store)
        : store_(store)
    {
        if (!store_)
            return;
        wasSelected_ = store_->isSelectedInDC();
        dc_ = store_->LoadDIBinDC(true);
    }
    ~SelectedStore()
    {
        if (store_ && !wasSelected_)
            store_->LoadDIBinDC(false);
    }
    SelectedStore(const SelectedStore&) = delete;
    SelectedStore& operator=(const SelectedStore&) = delete;

    platform::gdi::HDC dc() const { return dc_; }

private:
    c32bppDIB* store_;
    bool wasSelected_ = false;
    platform::gdi::HDC dc_ = 0;
};

} // namespace picta
