#include "CaptureRunFixture.h"

#include "app/mainwindow/FrmCapsiloPictures.h"
#include "platform/forms/PictureBox.h"
#include "platform/ole/ObjectVariants.h"

// Each button and the swatch draws from the property its row names, so a
// picture let anywhere else would not show.
TEST_F(CaptureRunTest, TheLoadGivesTheButtonsAndTheSwatchTheirDesignPictures)
{
    main.Load();
    for (const FrmCapsiloPictures::Row& row : FrmCapsiloPictures::rows()) {
        const std::string what(row.control);
        platform::forms::Control* control = main.Controls().find(row.control, row.index);
        ASSERT_NE(control, nullptr) << what;
        auto* box = dynamic_cast<platform::forms::PictureBox*>(control);
        const platform::ole::Picture picture
            = box ? box->Picture() : platform::ole::pictureOf(control->getProperty(row.property));
        ASSERT_TRUE(platform::ole::hasPicture(picture)) << what;
        EXPECT_EQ(picture->pixelWidth(), row.size) << what;
    }
    EXPECT_TRUE(messages.empty()) << messages.front();
}
