// Asset import on the writable fake (kind folders, never over an existing file) and
// on the system's own platform (always fails); the asset scan's bounds.
#include <unistd.h>

#include "editor/assets.h"
#include "editor/editor_state.h"
#include "editor/panels.h"
#include "editor_fixture.h"

using namespace editor;

TEST_F(EditorTest, ImportWithoutProjectOrCopyingPlatform) {
    asset_import("/x/a.png");
    EXPECT_EQ(text("status"), "Open a project first");
    EXPECT_EQ(num("as_stale"), -12345);
    put_text("proj_root", "/p");
    asset_import("C:\\art\\Tree.PNG");
    EXPECT_EQ(text("status"), "Could not copy C:\\art\\Tree.PNG");
    EXPECT_EQ(num("as_stale"), 1);
}

TEST_F(FolderEditorTest, ImportCopiesIntoKindFolders) {
    put_text("proj_root", "proj");
    struct {
        const char* name;
        const char* folder;
    } cases[] = {{"Tree.PNG", "assets/images"}, {"ship.glb", "assets/models"}, {"main.vesk", "scripts"},
                 {"one.vscene", "scenes"},      {"README", "assets/other"},     {"notes.md", "assets/other"}};
    for (auto c : cases) {
        host_write(std::string("src/") + c.name, "data");
        asset_import(std::string("src/") + c.name);
        EXPECT_EQ(text("status"), std::string("Imported ") + c.name + " into " + c.folder);
        EXPECT_EQ(host_read(std::string("proj/") + c.folder + "/" + c.name), "data");
    }
    host_write("src/rock.blend", "b");
    asset_import("src/rock.blend");
    EXPECT_EQ(text("status"),
              "Imported rock.blend into assets/models  (run `vesk convert` or export glb from a 3-D modelling program "
              "to draw it)");
    host_write("src/ship.glb", "new");
    rt::put("as_stale", 0.0);
    asset_import("src/ship.glb");
    EXPECT_EQ(text("status"), "Could not copy src/ship.glb");
    EXPECT_EQ(host_read("proj/assets/models/ship.glb"), "data");
    EXPECT_EQ(num("as_stale"), 1);
}

TEST_F(FolderEditorTest, ScanDepthSkipsKindsAndSourceRoot) {
    for (const char* f : {"p/main.vesk", "p/assets/models/ship.glb", "p/a/b/c/d/e/x.png", "p/a/b/c/d/e/f/y.png",
                          "p/dist/no.png", "p/Dist/yes.png", "p/sub/rt/no.png", "p/Hero.GLB", "p/README",
                          "p/archive.zip", "p/notes.txt"})
        host_write(f, "x");
    put_text("proj_root", "p");
    assets_scan();
    EXPECT_EQ(list("as_rel"), (std::vector<std::string>{"a/b/c/d/e/x.png", "assets/models/ship.glb", "Dist/yes.png",
                                                        "Hero.GLB", "main.vesk", "notes.txt"}));
    EXPECT_EQ(list("as_ext")[3], "glb");
    EXPECT_EQ(assets_kind("glb"), "model");
    EXPECT_EQ(assets_kind("GLB"), "");
    EXPECT_EQ(num("as_stale"), 0);
    put_text("proj_source", "p");
    assets_scan();
    EXPECT_EQ(rt::list_len("as_path"), 12);  // both roots list every file, project rows first
    EXPECT_EQ(rt::display(rt::list_get("as_path", 6)), "p/a/b/c/d/e/x.png");
}

// The count is checked once per folder: a folder entered adds all of its files, at
// exactly 4000 rows the next folder is still entered, past it none (the source root
// included), while the folder being read keeps adding its own files.
TEST_F(FolderEditorTest, ScanStopsEnteringFoldersPastFourThousand) {
    char name[32];
    for (int i = 0; i < 4000; i++) {
        snprintf(name, sizeof name, "p/a/f%04d.png", i);
        host_write(name, "");
    }
    for (const char* f : {"p/b/one.png", "p/b/two.png", "p/c/three.png", "p/z.png", "s/x.png"}) host_write(f, "");
    put_text("proj_root", "p");
    put_text("proj_source", "s");
    assets_scan();
    std::vector<std::string> rel = list("as_rel");
    ASSERT_EQ(rel.size(), 4003u);
    EXPECT_EQ(rel[4000], "b/one.png");
    EXPECT_EQ(rel[4002], "z.png");
}

// Links back to the project folder and to a parent are followed only to folders not yet
// walked: eight self-links and a loop below list each real folder once (they would
// cost 8^5 listings), and the project still indexes every file once.
TEST_F(FolderEditorTest, ScanEntersEachRealFolderOnce) {
    for (const char* f : {"p/main.vesk", "p/a/x.png", "p/a/b/y.png"}) host_write(f, "x");
    for (int i = 0; i < 8; i++)
        ASSERT_EQ(symlink(".", folder.host_path("p/self" + std::to_string(i)).c_str()), 0);
    ASSERT_EQ(symlink("..", folder.host_path("p/a/b/up").c_str()), 0);
    put_text("proj_root", "p");
    AssetsWalk walk;
    assets_walk(walk, "p", "p", 0);
    EXPECT_EQ(walk.listings, 3);
    EXPECT_EQ(list("as_rel"), (std::vector<std::string>{"a/b/y.png", "a/x.png", "main.vesk"}));
    assets_scan();
    EXPECT_EQ(list("as_rel"), (std::vector<std::string>{"a/b/y.png", "a/x.png", "main.vesk"}));
}

// Distinct folders past the bound are not listed: the scan stops at 1000 listings.
TEST_F(FolderEditorTest, ScanBoundsFoldersListed) {
    for (int i = 0; i < 1100; i++) host_write("p/d" + std::to_string(i) + "/x.png", "");
    AssetsWalk walk;
    assets_walk(walk, "p", "p", 0);
    EXPECT_EQ(walk.listings, 1000);
    EXPECT_EQ(rt::list_len("as_path"), 999);
}
