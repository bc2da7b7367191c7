// The project's byte texts (file names, captions) as the window shows them, and
// names from Qt's file dialogs back as the file system's bytes.
#pragma once

#include <QString>
#include <string>

// UTF-8 decoded; a byte that belongs to no valid UTF-8 sequence shows as its
// Windows-1252 character, so an old Latin-1 name reads "Über.jpg", not "?ber.jpg".
QString DisplayText(const std::string& text);

// A path as a Qt dialog returned it, as the bytes to open it with.
std::string FileSystemPath(const QString& path);
