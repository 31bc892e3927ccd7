// SPDX-License-Identifier: MIT
#include "folderrun/folder_walk.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <utility>

#include "frame/localised_text.h"
#include "platform/core/native_name.h"

namespace glyphveil {
namespace {

// Holds the state of one walk: the rules, the root as a native byte path, the growing result, and
// the hard-link map, which spans every folder so that two names in different folders are matched.
struct Walker {
    const WalkRules& rules;
    QByteArray rootNative;
    WalkResult result;
    // Pages with several hard links, by device and inode: the first name
    // reached, so a later name is known as the same file.
    std::map<std::pair<dev_t, ino_t>, QString> linkedPages;

    // A page needs a page extension, a match in include when include is not empty, and no match in
    // exclude. The globs test the path relative to the root, and exclude wins over include.
    bool IsChosenPage(const QString& relative, const QString& name) const {
        if (!HasPageExtension(name)) return false;
        if (!rules.include.empty() && !AnyGlobMatches(rules.include, relative)) return false;
        return !AnyGlobMatches(rules.exclude, relative);
    }

    // target is the file's own status or, for a link, the status of what it points at, so the size
    // and the link count are the target's.
    void Add(const QString& relative, const QString& name, const struct stat& target,
             bool viaLink) {
        WalkEntry entry;
        entry.relative = relative;
        entry.size = target.st_size;
        const bool page = IsChosenPage(relative, name);
        entry.kind = !page     ? WalkEntry::Kind::Other
                     : viaLink ? WalkEntry::Kind::PageLink
                               : WalkEntry::Kind::Page;
        // Only a plain page with more than one hard link is recorded. The first name that the
        // sorted walk reaches owns it, and each later name gets sameFileAs set to that first name.
        if (page && !viaLink && target.st_nlink > 1) {
            const auto [at, fresh] =
                linkedPages.emplace(std::make_pair(target.st_dev, target.st_ino), relative);
            if (!fresh) entry.sameFileAs = at->second;
        }
        result.entries.push_back(std::move(entry));
    }

    void Walk(const QString& relativeFolder) {
        const QByteArray folderNative = relativeFolder.isEmpty()
                                            ? rootNative
                                            : rootNative + '/' + NativeFileName(relativeFolder);
        DIR* dir = ::opendir(folderNative.constData());
        // A folder that can't be opened becomes one Unreadable entry, named "." for the root, and
        // nothing below it is listed.
        if (!dir) {
            WalkEntry failed;
            failed.relative = relativeFolder.isEmpty() ? QStringLiteral(".") : relativeFolder;
            failed.kind = WalkEntry::Kind::Unreadable;
            failed.reason = SystemReason(errno);
            result.entries.push_back(std::move(failed));
            return;
        }
        std::vector<QByteArray> names;
        while (const dirent* e = ::readdir(dir)) {
            const QByteArray name(e->d_name);
            if (name != "." && name != "..") names.push_back(name);
        }
        ::closedir(dir);
        // Byte order: the same on every machine and locale.
        std::sort(names.begin(), names.end());
        std::vector<QString> subfolders;
        for (const QByteArray& nativeName : names) {
            const QString name = FileNameFromNative(nativeName);
            const QString relative = relativeFolder.isEmpty() ? name : relativeFolder + u'/' + name;
            const QByteArray path = folderNative + '/' + nativeName;
            struct stat st {};
            if (::lstat(path.constData(), &st) != 0) continue;  // gone since the listing
            if (S_ISDIR(st.st_mode)) {
                // Hidden names are skipped only for folders; a file whose name starts with a dot
                // is still listed.
                if (!rules.hidden && name.startsWith(u'.')) continue;
                // A skipInode of zero skips nothing; otherwise the one folder with that device and
                // inode is left out, with everything below it.
                if (rules.skipInode != 0 && st.st_dev == rules.skipDevice &&
                    st.st_ino == rules.skipInode)
                    continue;
                subfolders.push_back(relative);
                continue;
            }
            if (S_ISREG(st.st_mode)) {
                Add(relative, name, st, false);
                continue;
            }
            struct stat target {};
            // stat follows the link, so a dangling link fails here and falls through to Unusable.
            if (S_ISLNK(st.st_mode) && ::stat(path.constData(), &target) == 0) {
                if (S_ISDIR(target.st_mode)) continue;  // folders behind links are not followed
                if (S_ISREG(target.st_mode)) {
                    Add(relative, name, target, true);
                    continue;
                }
            }
            // Anything else, such as a device, a socket or a link to one, is Unusable, with a
            // reason text that depends on whether it was a link.
            WalkEntry odd;
            odd.relative = relative;
            odd.kind = WalkEntry::Kind::Unusable;
            odd.reason = LoadText(S_ISLNK(st.st_mode) ? 865 : 854);
            result.entries.push_back(std::move(odd));
        }
        // Files of a folder first, then its folders: a reader of the report
        // finds a folder's own pages together.
        for (const QString& sub : subfolders) {
            result.folders << sub;
            Walk(sub);
        }
    }
};

}  // namespace

bool HasPageExtension(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    // A dot at position 0 marks a hidden name such as ".html", which is no page; the extension is
    // compared without case, so Index.HTM is a page.
    if (dot <= 0) return false;
    const QString ext = name.mid(dot + 1).toLower();
    return ext == QStringLiteral("html") || ext == QStringLiteral("htm") ||
           ext == QStringLiteral("xhtml") || ext == QStringLiteral("shtml");
}

WalkResult WalkFolder(const QString& root, const WalkRules& rules) {
    Walker walker{rules, NativeFileName(root), {}, {}};
    walker.Walk(QString());
    return std::move(walker.result);
}

}  // namespace glyphveil
