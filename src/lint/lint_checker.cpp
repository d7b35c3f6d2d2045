// Lint: findings, the packages, and the order of a check.
#include "lint/lint_checker.h"

#include <cstdarg>
#include <cstdio>

#include "epk/package.h"
#include "kit/file.h"
#include "kit/text.h"

namespace {

const char* const kScenePackage = "SCENE/Demo_Scenes.epk";
const char* const kLangPackage = "DATA/Demo_Lang.epk";
const char* const kGraphicsPackage = "DATA/Graphics.epk";

// A file as findings name it: '/' separators, no leading "./", lower case.
std::string NormalFile(std::string file)
{
    for (char& c : file)
        if (c == '\\')
            c = '/';
    while (file.compare(0, 2, "./") == 0)
        file.erase(0, 2);
    return StrLower(file);
}

} // namespace

std::string LintFormat(const LintFinding& finding)
{
    std::string text = finding.file;
    if (finding.line)
        text += ":" + std::to_string(finding.line);
    text += finding.severity == LINT_ERROR ? ": error: " : ": warning: ";
    return text + finding.message;
}

void LintPrintSink::Report(const LintFinding& finding)
{
    fprintf(out, "%s\n", LintFormat(finding).c_str());
}

LintCounts LintDataDirectory(const std::string& dataDirectory, LintSink* sink)
{
    LintChecker checker(dataDirectory, sink, {});
    return checker.Check();
}

LintCounts LintDataFile(const std::string& dataDirectory, const std::string& file, LintSink* sink)
{
    return LintDataFiles(dataDirectory, {file}, sink);
}

LintCounts LintDataFiles(const std::string& dataDirectory, const std::vector<std::string>& files, LintSink* sink)
{
    // No file at all is a focus on nothing, not on everything.
    LintChecker checker(dataDirectory, sink, files.empty() ? std::vector<std::string>{"?"} : files);
    return checker.Check();
}

std::string LintFormatNumber(const char* format, unsigned value)
{
    char buffer[64];
    snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

LintChecker::LintChecker(std::string dataDirectory, LintSink* sink, const std::vector<std::string>& files)
    : dataDir(std::move(dataDirectory)), sink(sink)
{
    for (const std::string& file : files)
        focus.insert(NormalFile(file.empty() ? "?" : file));
    if (!dataDir.empty() && dataDir.back() != '/')
        dataDir += '/';
}

LintChecker::~LintChecker()
{
    for (Package* package : {&sceneData, &graphics, &lang})
        if (package->open)
            FileClose(&package->file);
}

bool LintChecker::Wanted(const std::string& where) const
{
    return focus.empty() || focus.count(NormalFile(where)) != 0;
}

void LintChecker::Report(LintSeverity severity, const std::string& where, uint32_t line, const std::string& message)
{
    if (!Wanted(where))
        return;
    if (severity == LINT_ERROR)
        ++counts.errors;
    else
        ++counts.warnings;
    if (sink)
        sink->Report(LintFinding{severity, where, line, message});
}

bool LintChecker::OpenPackage(Package& package, const char* relative)
{
    package.where = relative;
    if (!LooseUsable(relative))
        return false;   // the tree walk has said why
    std::string path = dataDir + relative;
    if (FileOpen(&package.file, path.c_str(), KIT_FILE_READ) != 0) {
        Error(relative, 0, "the package is missing");
        return false;
    }
    package.open = true;
    if (!package.file.package.usable) {
        Error(relative, 0, std::string("not a usable package: ") + PackageProblemText(package.file.package.problem));
        return false;
    }
    for (uint32_t i = 0; i < package.file.package.count; ++i) {
        PackageEntryInfo info;
        if (PackageGetEntry(&package.file, i, &info) == 0)
            package.names.push_back(info.name);
    }
    for (const std::string& name : package.names)
        package.lowerNames.insert(StrLower(name));
    return true;
}

bool LintChecker::Has(const Package& package, const std::string& name) const
{
    // Looked up as the package reader looks names up: the file-name part only,
    // a long name shortened to its stored form, letters in any case.
    char normal[64];
    PackageNormaliseName(name.c_str(), normal);
    return package.lowerNames.count(StrLower(normal)) != 0;
}

bool LintChecker::Read(Package& package, const std::string& name, std::string* text, const KitSizeLimit& limit)
{
    const std::string where = package.where + "/" + name;
    // An entry past its use's limit is not read, by the game or here
    // (kit/datalimits.h); the message is the game's.
    uint32_t index = 0;
    PackageEntryInfo info;
    int status = PackageFindEntry(&package.file, name.c_str(), &index);
    if (status == 0)
        status = PackageGetEntry(&package.file, index, &info);
    if (status == 0) {
        const uint32_t largest = info.unpackedSize > info.storedSize ? info.unpackedSize : info.storedSize;
        if (largest > limit.maxBytes) {
            Error(where, 0,
                  std::to_string(largest) + " bytes, more than " + limit.use + " may hold (" +
                      std::to_string(limit.maxBytes) + "): the game does not read it");
            return false;
        }
    }
    void* data = nullptr;
    uint32_t size = 0;
    if (status == 0)
        status = PackageReadEntryAt(&package.file, index, &data, &size);
    if (status != 0) {
        Error(where, 0, "cannot be read (status " + std::to_string(status) + ")");
        return false;
    }
    text->assign(static_cast<const char*>(data), size);
    MemFree(data);
    return true;
}

bool LintChecker::Ready()
{
    bool ok = OpenPackage(sceneData, kScenePackage);
    ok = OpenPackage(graphics, kGraphicsPackage) && ok;
    ok = OpenPackage(lang, kLangPackage) && ok;
    for (const std::string& name : sceneData.names) {
        uint32_t number;
        if (LintDescriptionNumber(name, &number)) {
            descriptions.emplace_back(name, number);
            scenes.insert(number);
        }
    }
    if (Usable(lang))
        ReadDialogs();
    return ok;
}

// The whole directory, or the files in focus: every step runs so that what
// they refer to is known, and the steps that decode (pictures, sounds, meshes,
// streams) skip the files that are not in focus.
LintCounts LintChecker::Check()
{
    WalkTree();
    if (Ready()) {
        CheckDescriptions();
        CheckHelpPages();
    }
    CheckFrontEnd();
    if (Usable(graphics)) {
        CheckPictures();
        CheckFont();
    }
    CheckLooseFiles();
    return counts;
}
