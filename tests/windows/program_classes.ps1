<#
The label beside the caret of the programs people type in, on Windows
itself: the release's OruQuelt.exe with "At the Text Cursor" on, beside a
classic console (the console host's own window, started as
"conhost.exe cmd.exe", so not Windows Terminal) and beside Edge.

    tests/windows/program_classes.ps1 -Program unpacked/OruQuelt-<version>/OruQuelt.exe -Shots shots
        [-Log program_classes.txt]

Cases, each kept as a screenshot in -Shots:
  notepad-en  Notepad switched to English (WM_INPUTLANGCHANGEREQUEST): the
              label beside its system caret; its pixels kept
  notepad-ru  Notepad switched to Russian ("00000419", loaded with
              LoadKeyboardLayout): the label's pixels differ from English
  console-ru  the console window switched to Russian: the label beside the
              console's system caret shows the same pixels as Notepad's in
              Russian, and differs from the English ones. The console window
              names the console program (cmd) as its thread, whose layout is
              the one the console started with; the label follows the
              console host's thread, the thread of the window's default IME
              window
  edge        Edge on a local page whose text field has the focus: the label
              shows within Edge's window, beside the page's caret
The CI workflow's Windows jobs run it on a hosted runner's desktop session.
#>
param(
    [Parameter(Mandatory = $true)][string] $Program,
    [Parameter(Mandatory = $true)][string] $Shots,
    [string] $ResourceHeader = (Join-Path $PSScriptRoot '..\..\src\res\resource.h'),
    [int] $Seconds = 15,
    [string] $Log = ''
)
$ErrorActionPreference = 'Stop'
. (Join-Path $PSScriptRoot 'desktop.ps1')
StartLog $Log
New-Item -ItemType Directory -Force -Path $Shots | Out-Null
$Shots = (Resolve-Path -LiteralPath $Shots).Path

$WM_INPUTLANGCHANGEREQUEST = 0x0050
$English = [IntPtr]0x04090409
$RussianName = '00000419'

# The script sees the screen as the program does.
[void][OruDesktop.User32]::SetProcessDPIAware()

# Every window of the console host's class.
function ConsoleWindows {
    $window = [IntPtr]::Zero
    while ($true) {
        $window = [OruDesktop.User32]::FindWindowExA([IntPtr]::Zero, $window, 'ConsoleWindowClass', [NullString]::Value)
        if ($window -eq [IntPtr]::Zero) { return }
        $window
    }
}

function WindowClassName([IntPtr] $window) {
    $name = New-Object System.Text.StringBuilder 257
    [void][OruDesktop.User32]::GetClassNameA($window, $name, $name.Capacity)
    return $name.ToString()
}

# The pixels of a rectangle of the screen, as one string of colours.
function Pixels($rect) {
    $width = $rect[2] - $rect[0]
    $height = $rect[3] - $rect[1]
    $bitmap = New-Object System.Drawing.Bitmap $width, $height
    $graphics = [System.Drawing.Graphics]::FromImage($bitmap)
    $graphics.CopyFromScreen($rect[0], $rect[1], 0, 0, $bitmap.Size)
    $colours = New-Object System.Text.StringBuilder
    for ($y = 0; $y -lt $height; $y++) {
        for ($x = 0; $x -lt $width; $x++) {
            [void]$colours.Append($bitmap.GetPixel($x, $y).ToArgb().ToString('X8'))
        }
    }
    $graphics.Dispose()
    $bitmap.Dispose()
    return "$($width)x$($height):$colours"
}

# The foreground thread's system caret on the screen, once it is in WINDOW (or one of its children).
function SystemCaret([IntPtr] $window) {
    $found = WaitFor {
        $info = New-Object OruDesktop.User32+GUITHREADINFO
        $info.cbSize = [System.Runtime.InteropServices.Marshal]::SizeOf($info)
        if ([OruDesktop.User32]::GetGUIThreadInfo(0, [ref]$info) -and $info.hwndCaret -ne [IntPtr]::Zero -and
            [OruDesktop.User32]::GetForegroundWindow() -eq $window) {
            $rect = $info.rcCaret
            [void][OruDesktop.User32]::MapWindowPoints($info.hwndCaret, [IntPtr]::Zero, [ref]$rect, 2)
            , @($rect.Left, $rect.Top, $rect.Right, $rect.Bottom)
        }
    } ($Seconds * 1000)
    if (-not $found) { throw "the window 0x$($window.ToString('X')) shows no system caret" }
    return $found
}

# Switches the window's thread to LAYOUT, as the language bar does.
function SwitchLayout([IntPtr] $window, [IntPtr] $layout) {
    if (-not [OruDesktop.User32]::PostMessageA($window, $WM_INPUTLANGCHANGEREQUEST, [IntPtr]::Zero, $layout)) {
        throw "WM_INPUTLANGCHANGEREQUEST could not be posted to 0x$($window.ToString('X'))"
    }
}

# The label beside CARET (its left edge 0 to 8 px right of the caret's right
# edge or, at the screen's edge, left of it; its bottom within 2 px of the
# caret's bottom) and, once it has stood still for a moment, its pixels.
function LabelBeside([uint32] $processId, $caret, [string] $case) {
    $found = WaitFor {
        $p = Label $processId
        if ($null -ne $p) {
            $after = $p[0] - $caret[2]
            $before = $caret[0] - $p[2]
            $near = ($after -ge 0 -and $after -le 8) -or ($before -ge 0 -and $before -le 8)
            if ($near -and [Math]::Abs($p[3] - $caret[3]) -le 2) { , $p }
        }
    } ($Seconds * 1000)
    Shot $case
    if ($null -eq $found) {
        $seen = Label $processId
        $where = if ($seen) { $seen -join ',' } else { 'nowhere' }
        throw "$($case): the label at $where, expected beside the caret $($caret -join ',')"
    }
    Say "$($case): the label at $($found -join ',') beside the caret $($caret -join ',')"
    return $found
}

# The label's pixels once they stand still and differ from UNLIKE: the
# switch of layout reaches the label at a later tick. The last ones seen
# where they never do.
function SettledPixels([uint32] $processId, [string] $unlike) {
    $deadline = [DateTime]::Now.AddSeconds($Seconds)
    $last = $null
    while ([DateTime]::Now -lt $deadline) {
        Start-Sleep -Milliseconds 300
        $p = Label $processId
        if ($null -eq $p) { continue }
        $now = Pixels $p
        if ($now -eq $last -and $now -ne $unlike) { return $now }
        $last = $now
    }
    return $last
}

$folder = Join-Path ([System.IO.Path]::GetTempPath()) ('OruQuelt-classes-' + [System.Guid]::NewGuid().ToString('N'))
New-Item -ItemType Directory -Path $folder | Out-Null
$edgeData = Join-Path $folder 'edge'
$processes = @()
try {
    $IDM_EXIT = Defined $ResourceHeader 'IDM_EXIT'

    $exe = CopyWithLabel $Program $folder

    $russian = [OruDesktop.User32]::LoadKeyboardLayoutA($RussianName, 0)
    if ($russian -eq [IntPtr]::Zero) { throw "the layout $RussianName could not be loaded" }
    Say "Russian layout 0x$($russian.ToString('X'))"

    $program = Start-Process -FilePath $exe -WorkingDirectory $folder -PassThru
    $null = $program.Handle
    $processes += $program
    $main = WaitFor { FindWindow $MainWindowClass } ($Seconds * 1000)
    if (-not $main) { throw "no window of class '$MainWindowClass' within $Seconds s" }

    # Notepad in English, then in Russian.
    $notepad = Start-Process -FilePath 'notepad.exe' -PassThru
    $processes += $notepad
    $notepadWindow = WaitFor { FindWindow 'Notepad' } ($Seconds * 1000)
    if (-not $notepadWindow) { throw 'Notepad showed no window' }
    ToFront $notepadWindow
    [System.Windows.Forms.SendKeys]::SendWait('Hello')
    SwitchLayout $notepadWindow $English
    $caret = SystemCaret $notepadWindow
    [void](LabelBeside $program.Id $caret 'notepad-en')
    $englishPixels = SettledPixels $program.Id ''
    SwitchLayout $notepadWindow $russian
    $russianPixels = SettledPixels $program.Id $englishPixels
    [void](LabelBeside $program.Id $caret 'notepad-ru')
    if ($russianPixels -eq $englishPixels) { throw "notepad-ru: the label shows the same pixels as in English" }
    Say 'notepad-ru: the label differs from the English one'

    # The classic console: its window, of the console host's own class; the
    # runner's own consoles have theirs already, hidden.
    $before = @(ConsoleWindows)
    $console = Start-Process -FilePath 'conhost.exe' -ArgumentList 'cmd.exe' -PassThru
    $processes += $console
    $consoleWindow = WaitFor {
        ConsoleWindows | Where-Object { $before -notcontains $_ -and [OruDesktop.User32]::IsWindowVisible($_) } |
            Select-Object -First 1
    } ($Seconds * 1000)
    if (-not $consoleWindow) { throw 'the console host showed no window of class ConsoleWindowClass' }
    [uint32]$named = 0
    [void][OruDesktop.User32]::GetWindowThreadProcessId($consoleWindow, [ref]$named)
    $consoleClass = WindowClassName $consoleWindow
    Say "console window 0x$($consoleWindow.ToString('X')) of class $consoleClass, named as process $named"
    ToFront $consoleWindow
    SwitchLayout $consoleWindow $russian
    $consoleCaret = SystemCaret $consoleWindow
    [void](LabelBeside $program.Id $consoleCaret 'console-ru')
    $consolePixels = SettledPixels $program.Id $englishPixels
    Shot 'console-ru-settled'
    if ($consolePixels -eq $englishPixels) {
        throw 'console-ru: the label beside the console shows the English picture, the language the console started with'
    }
    if ($consolePixels -ne $russianPixels) {
        throw "console-ru: the label beside the console differs from the one beside Notepad in Russian"
    }
    Say 'console-ru: the label shows the same picture as beside Notepad in Russian'

    # Edge on a local page whose text field has the focus.
    $edgeExe = @("${env:ProgramFiles(x86)}\Microsoft\Edge\Application\msedge.exe",
                 "$env:ProgramFiles\Microsoft\Edge\Application\msedge.exe") |
        Where-Object { Test-Path -LiteralPath $_ } | Select-Object -First 1
    if (-not $edgeExe) { throw 'Edge is not installed' }
    $page = Join-Path $folder 'field.html'
    Set-Content -LiteralPath $page -Encoding ascii -Value (
        '<!DOCTYPE html><title>Oru Field</title><body style="margin:40px">' +
        '<input id="field" autofocus style="font-size:20px;width:300px"></body>')
    $edge = Start-Process -FilePath $edgeExe -PassThru -ArgumentList @(
        '--no-first-run', '--no-default-browser-check', '--disable-features=msEdgeWelcomePage',
        "--user-data-dir=$edgeData", '--new-window', ([System.Uri]$page).AbsoluteUri)
    $processes += $edge
    $edgeWindow = WaitFor {
        $w = [OruDesktop.User32]::FindWindowA('Chrome_WidgetWin_1', [NullString]::Value)
        while ($w -ne [IntPtr]::Zero) {
            if ([OruDesktop.User32]::IsWindowVisible($w)) {
                $rect = New-Object OruDesktop.User32+RECT
                [void][OruDesktop.User32]::GetWindowRect($w, [ref]$rect)
                if ($rect.Right - $rect.Left -gt 200) { return $w }
            }
            $w = [OruDesktop.User32]::FindWindowExA([IntPtr]::Zero, $w, 'Chrome_WidgetWin_1', [NullString]::Value)
        }
    } ($Seconds * 2000)
    if (-not $edgeWindow) { throw 'Edge showed no window' }
    ToFront $edgeWindow
    # Typing puts the page's caret after the text.
    Start-Sleep -Seconds 2
    [System.Windows.Forms.SendKeys]::SendWait('Hello')
    $edgeRect = New-Object OruDesktop.User32+RECT
    [void][OruDesktop.User32]::GetWindowRect($edgeWindow, [ref]$edgeRect)
    $edgeLabel = WaitFor {
        $p = Label $program.Id
        if ($null -ne $p -and $p[0] -ge $edgeRect.Left -and $p[2] -le $edgeRect.Right -and
            $p[1] -ge $edgeRect.Top -and $p[3] -le $edgeRect.Bottom) { , $p }
    } ($Seconds * 2000)
    Shot 'edge'
    if ($null -eq $edgeLabel) {
        $seen = Label $program.Id
        $where = if ($seen) { $seen -join ',' } else { 'nowhere' }
        throw "edge: the label at $where, expected within Edge's window $($edgeRect.Left),$($edgeRect.Top),$($edgeRect.Right),$($edgeRect.Bottom)"
    }
    Say "edge: the label at $($edgeLabel -join ',') within Edge's window, beside its page's caret"

    ExitProgram $main $program $IDM_EXIT $Seconds
    AssertShots
    Say 'the label beside the console in its own language, beside Notepad in both, beside Edge'
}
catch {
    Say "program classes test failed: $_"
    throw
}
finally {
    foreach ($process in $processes) {
        if (-not $process.HasExited) { Stop-Process -Id $process.Id -Force -ErrorAction SilentlyContinue }
    }
    Get-Process -Name msedge -ErrorAction SilentlyContinue |
        Where-Object { $_.Path -and (Get-CimInstance Win32_Process -Filter "ProcessId=$($_.Id)").CommandLine -like "*$edgeData*" } |
        Stop-Process -Force -ErrorAction SilentlyContinue
    RemoveRunValue 'OruQuelt-classes-'
    Remove-Item -LiteralPath $folder -Recurse -Force -ErrorAction SilentlyContinue
    if ($Log) { $null = Stop-Transcript }
}
