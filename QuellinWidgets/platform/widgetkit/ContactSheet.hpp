#pragma once
// The sheet as it is drawn: each picture that differs from every one before it is written once
// into the sheet's folder, under the name of the first variant that drew it, and every later
// variant that draws the same pixels joins that picture's figure and caption (the audit's
// pictures, which carry its marks, among themselves). Keeps what a
// record of references needs of every variant (its file, size and checksum), and turns the
// figures into the sheet's page. Internal to the request server.

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "QuellinWidgets/platform/widgetkit/GalleryPage.hpp"
#include "QuellinWidgets/platform/widgetkit/SheetDrawing.hpp"
#include "QuellinWidgets/platform/widgetkit/SheetPlan.hpp"

namespace widgetkit::detail {

class ContactSheet {
  public:
    /// Every variant as drawn: the picture's file (shared by identical pictures), pixel size
    /// and checksum.
    struct Recorded {
        const SheetVariant* variant = nullptr;
        std::string file;
        int width = 0;
        int height = 0;
        std::string checksum;
    };

    /// A sheet of `plan` written into `folder`, with times of day in `timeZone`; `option` names
    /// the folder's option in a failure ("--out").
    ContactSheet(const SheetPlan& plan, std::filesystem::path folder, std::string timeZone,
                 std::string option, ui::PNGCompression compression = ui::PNGCompression::fast);

    /// Takes one drawn variant, writing its picture when no earlier one had the same pixels.
    void add(const DrawnVariant& drawn);
    /// Marks a spot on the figure of a variant already added (an audit's finding).
    void mark(const SheetVariant& variant, GalleryPage::Mark mark);
    /// The file of the picture `variant` was drawn as, when it was added.
    [[nodiscard]] std::optional<std::string> fileOf(const SheetVariant& variant) const;

    [[nodiscard]] const std::vector<Recorded>& recorded() const { return recorded_; }
    /// The number of distinct pictures written.
    [[nodiscard]] std::size_t pictureCount() const { return figures_.size(); }
    [[nodiscard]] GalleryPage page(std::string title, std::vector<std::string> facts) const;
    /// The sheet for machines (`sheet.json`): each section's figures with their file, family,
    /// size in points, checksum and every variant they stand for.
    [[nodiscard]] std::string listing() const;

  private:
    struct Figure {
        std::size_t section = 0;
        std::string checksum;
        GalleryPage::Figure shown;
        /// The variants it stands for, with the section each belongs to.
        std::vector<std::pair<std::size_t, const SheetVariant*>> variants;
    };

    const SheetPlan& plan_;
    std::filesystem::path folder_;
    std::string timeZone_;
    std::string option_;
    ui::PNGCompression compression_;
    std::vector<Figure> figures_;
    std::map<std::string, std::size_t> figureByChecksum_;
    std::map<const SheetVariant*, std::size_t> figureByVariant_;
    std::vector<Recorded> recorded_;

    [[nodiscard]] std::vector<std::string> captionLines(const Figure& figure) const;
};

}  // namespace widgetkit::detail
