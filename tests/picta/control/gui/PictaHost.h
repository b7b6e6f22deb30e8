/*
 * Gives tests a form on which controls from the loaded library are placed by ProgID and driven
 * through IDispatch, as a host would do. The fixture registers the library in a registry store of
 * its own, then loads the form, and place() adds a control and connects its events. What a control
 * raises or notifies goes into its own log; events also go into an order list shared by all
 * controls. TearDown drops the connections before the form unloads.
 */
#pragma once

// A form that places the library's display controls by ProgID, and what
// each of them raised and notified.
#include "platform/core/Convert.h"
#include "platform/forms/Form.h"
#include "platform/forms/UserControl.h"
#include "platform/ole/Dispatch.h"
#include "platform/ole/InprocServers.h"
#include "platform/registry/Store.h"
#include "platform/ui/DataObject.h"
#include "tests/support/GuiTest.h"
#include "tests/support/TempDir.h"

#include <QImage>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <list>
#include <string>
#include <vector>

namespace picta_test {

using platform::core::Variant;
using platform::ole::Argument;
using platform::ole::DISPID;

// _cPicta and __cPicta as the host reaches them.
enum Member : DISPID {
    // Members are called by number, so these values must be the ones the library answers to.
    kClearImage = 0x6003001A,
    kRefresh = 0x6003001B,
    kLoadImage = 0x6003001C,
    kGetImageScales = 0x6003001D,
    kImageType = 0x68030019,
    kFade = 0x6003001E,
    kAutoRedraw = 0x68030018,
    kmHWND = 0x68030017,
    kHitTest = 0x68030016,
    kMaskColor = 0x68030015,
    kMaskUsed = 0x68030014,
    kAutoSize = 0x68030013,
    kScaleMethod = 0x68030012,
    kStretchQuality = 0x68030011,
    kOpacity = 0x68030010,
    kOriginalFormat = 0x6803000F,
    kEnabled = 0x6803000E,
    kShadowEnabled = 0x6803000D,
    kShadowColor = 0x6803000C,
    kShadowOffsetX = 0x6803000B,
    kShadowOffsetY = 0x6803000A,
    kShadowDepth = 0x68030009,
    kShadowOpacity = 0x68030008,
    kMousePointer = 0x68030007,
    kOLEDropMode = 0x68030005,
    // Reached with call() like a method, not with get(), although it only reports a state.
    kIsMouseOver = 0x60030021,
    kGDIplusInitialized = 0x68030004,
    kIntensityOffset = 0x68030002,
};
// The values are also indexes into the names in eventName and must keep in step with them.
enum Event : DISPID {
    kClick = 1,
    kMouseExit = 3,
    kMouseEnter = 4,
    kMouseUp = 5,
    kMouseMove = 6,
    kMouseDown = 7,
    kOLEDragDrop = 11,
    kFadeTerminated = 13,
};

class PictaForm : public platform::forms::Form {
public:
    PictaForm()
        : Form("PictaForm")
    {
        ScaleMode(platform::forms::vbPixels);
        BackColor(kBack);
        // 320 by 240 pixels, at 15 twips to the pixel.
        Move(0, 0, 320 * 15, 240 * 15);
    }
    static constexpr uint32_t kBack = 0x00A0C0; // COLORREF
    // kBack in Qt's order: COLORREF has red in its lowest byte, so 0x00A0C0 is red C0, green A0,
    // blue 00, to which full alpha is added.
    static constexpr QRgb kBackRgb = 0xFFC0A000;

    // A control of the test's own copy of the class, for what only its C++
    // side shows.
    template <class T> T& local(std::string name) { return add<T>(std::move(name)); }
};

// One placed control: its dispatch interface and a log of what it raised
// ("MouseEnter", "Click 1", "FadeTerminated 100") and notified ("Opacity").
struct Placed {
    // Not owned: the form's controls hold it, so it is valid only until the form unloads.
    platform::forms::UserControl* control = nullptr;
    std::unique_ptr<platform::ole::Dispatch> d;
    platform::ole::EventConnection events;
    std::vector<std::string> log;

    Variant get(DISPID member) const { return d->Get(member); }
    void let(DISPID member, Variant v) const { d->Let(member, std::move(v)); }
    Variant call(DISPID member, std::vector<Argument> a = {}) const { return d->Call(member, std::move(a)); }
    bool load(const std::filesystem::path& file) const
    {
        // A named variable, since the argument is passed by reference and must outlive the call.
        Variant name = file.string();
        return platform::core::CBool(call(kLoadImage, { Argument::ref(name) }));
    }
    // Width and height that GetImageScales gives.
    std::pair<int32_t, int32_t> scales(int32_t method = -1) const
    {
        // Both are filled in by reference. With the default method of -1 the layout test expects
        // the sizes for the control's own scale method.
        Variant w = 0, h = 0;
        call(kGetImageScales, { Argument::ref(w), Argument::ref(h), Argument(method) });
        return { platform::core::CLng(w), platform::core::CLng(h) };
    }
};

inline const char* eventName(DISPID dispid)
{
    static const char* const names[]
        = { "", "Click", "DblClick", "MouseExit", "MouseEnter", "MouseUp", "MouseMove", "MouseDown",
              "KeyDown", "KeyPress", "KeyUp", "OLEDragDrop", "OLEDragOver", "FadeTerminated" };
    // A number outside 1 to 13 gives "?" rather than reading past the table.
    return dispid >= 1 && dispid <= 13 ? names[dispid] : "?";
}

class PictaHostTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { capsilo::test::startGui(); }
    void SetUp() override
    {
        // Comes before the registration, so that the library's entries go into the temporary
        // folder and not into the default store.
        platform::registry::Store::instance().setPath(dir / "registry.db");
        // RTLD_NODELETE keeps the code mapped even if the handle is closed, so pointers into it
        // stay valid.
        library = dlopen(PICTA_LIBRARY, RTLD_NOW | RTLD_NODELETE);
        ASSERT_NE(library, nullptr) << dlerror();
        using Register = platform::ole::DllRegisterServerProc;
        // The form creates controls by ProgID, which works only after this.
        ASSERT_EQ(reinterpret_cast<Register*>(dlsym(library, "DllRegisterServer"))(), platform::ole::S_OK);
        form.Load();
    }
    void TearDown() override
    {
        // Releases the dispatch pointers and event connections while the controls still exist.
        // Deferred deletions are run next, before the registry store is switched back.
        placed.clear();
        form.Unload();
        capsilo::test::flushDeletes();
        platform::registry::Store::instance().setPath({});
    }

    Placed& place(const std::string& name, const platform::forms::PropertyBag* bag = nullptr, int x = 10,
        int y = 10, int w = 100, int h = 60)
    {
        // The handlers below keep a reference to this entry; a list does not move its entries when
        // more are added.
        placed.emplace_back();
        Placed& p = placed.back();
        p.control = dynamic_cast<platform::forms::UserControl*>(
            &form.Controls().AddObject("Picta.cPicta", name, bag));
        p.control->Move(x, y, w, h);
        p.d = std::make_unique<platform::ole::Dispatch>(
            platform::ole::ComPtr<platform::ole::IUnknown>::share(p.control->object())
                .as<platform::ole::IDispatch>(platform::ole::IID_IDispatch));
        // Set after Move, so the log starts with what happens once the control is in place.
        p.control->PropertyChangedHandler = [&p](const std::string& property) { p.log.push_back(property); };
        p.events = platform::ole::EventConnection(
            p.control->object(), [this, &p](DISPID dispid, std::vector<Variant>& arguments) {
                if (dispid == kMouseMove)
                    return; // every move of a real pointer
                std::string entry = eventName(dispid);
                if (dispid == kClick || dispid == kFadeTerminated)
                    entry += " " + std::to_string(platform::core::CLng(arguments.at(0)));
                // Asked during the event: 0 means the control tracks the pointer with a handle of
                // its own, any other value is the container's window.
                if (dispid == kMouseEnter)
                    entry += platform::core::CLng(p.get(kmHWND)) ? " (container's window)" : " (own handle)";
                if (dispid == kOLEDragDrop && arguments.at(0).isObject()) {
                    const auto& data = arguments[0].get<platform::core::Object>();
                    // The type name is checked before the cast, because the object's pointer
                    // carries no type.
                    if (data.typeName == "DataObject")
                        for (const std::string& f :
                            static_cast<platform::ui::DataObject*>(data.ptr.get())->Files())
                            entry += " " + f;
                }
                p.log.push_back(entry);
                // The control's name is put in front, so that a test can see how the events of
                // several controls follow one another.
                order.push_back(p.control->Name() + " " + entry);
            });
        return p;
    }

    // A picture file written by Qt.
    std::filesystem::path picture(const std::string& name, const QImage& image) const
    {
        const std::filesystem::path file = dir / name;
        EXPECT_TRUE(image.save(QString::fromStdString(file.string())));
        return file;
    }
    // The default format has an alpha channel, so a transparent fill stays transparent in the
    // saved file.
    static QImage solid(int w, int h, QRgb color, QImage::Format format = QImage::Format_ARGB32)
    {
        QImage image(w, h, format);
        image.fill(color);
        return image;
    }

    capsilo::test::TempDir dir;
    void* library = nullptr;
    PictaForm form;
    std::list<Placed> placed;
    // Every event of every control, in the order raised.
    std::vector<std::string> order;
};

} // namespace picta_test
