<#
What the Windows job's scripts do on the desktop alike, dot-sourced by each
after its parameters:

    . (Join-Path $PSScriptRoot 'desktop.ps1')

  OruDesktop.User32  the user32 calls, their records (RECT, GUITHREADINFO)
                     and the shell's tray icon place, defined once a session
  StartLog           -Log: everything said, a failure included, in a file
  Defined            a number a header of the program #defines (IDM_EXIT)
  Say, Shot,         a line of the job's log; a screenshot into $Shots that
  AssertShots        never hides the failure of the case it shows, failing
                     the script only once every case has passed
  WaitFor            a condition's value, polled until a deadline
  FindWindow,        a top-level window by its class alone, or by its class
  WindowsOf,         and the process that owns it
  WindowOf
  Label              the program's label window while it shows
  ToFront            a window brought to the front, out of menu mode
  CopyWithLabel      the program copied with "At the Text Cursor" on
  ExitProgram        the program ended by its Exit command, exit code 0
  RemoveRunValue     the Run value of a copy of the program, gone with it
Its functions and variables (the program's window classes, the messages
and keys these use) land in the script's own scope.
#>

$MainWindowClass = 'Oru Language Tray Window Class'
$LabelClass = 'Oru Text Cursor Window Class'
$WM_COMMAND = 0x0111
$WM_CANCELMODE = 0x001F
$GUI_INMENUMODE = 0x0004
$VK_MENU = 0x12
$KEYEVENTF_KEYUP = 2

Add-Type -AssemblyName System.Drawing
Add-Type -AssemblyName System.Windows.Forms
# A session that ran one script has the type already.
if (-not ('OruDesktop.User32' -as [type])) {
    Add-Type -Namespace OruDesktop -Name User32 -MemberDefinition @'
[StructLayout(LayoutKind.Sequential)]
public struct RECT { public int Left, Top, Right, Bottom; }
[StructLayout(LayoutKind.Sequential)]
public struct GUITHREADINFO {
    public int cbSize; public int flags; public IntPtr hwndActive; public IntPtr hwndFocus;
    public IntPtr hwndCapture; public IntPtr hwndMenuOwner; public IntPtr hwndMoveSize;
    public IntPtr hwndCaret; public RECT rcCaret;
}
[StructLayout(LayoutKind.Sequential)]
public struct NOTIFYICONIDENTIFIER {
    public uint cbSize;
    public IntPtr hWnd;
    public uint uID;
    public Guid guidItem;
}
[DllImport("user32.dll", CharSet = CharSet.Ansi)]
public static extern IntPtr FindWindowA(string className, string windowName);
[DllImport("user32.dll", CharSet = CharSet.Ansi)]
public static extern IntPtr FindWindowExA(IntPtr parent, IntPtr after, string className, string windowName);
[DllImport("user32.dll")]
public static extern uint GetWindowThreadProcessId(IntPtr window, out uint processId);
[DllImport("user32.dll")]
public static extern bool PostMessageA(IntPtr window, uint message, IntPtr wParam, IntPtr lParam);
[DllImport("user32.dll")]
public static extern bool IsWindowVisible(IntPtr window);
[DllImport("user32.dll")]
public static extern bool GetWindowRect(IntPtr window, out RECT rect);
[DllImport("user32.dll")]
public static extern bool SetForegroundWindow(IntPtr window);
[DllImport("user32.dll")]
public static extern IntPtr GetForegroundWindow();
[DllImport("user32.dll")]
public static extern void keybd_event(byte key, byte scan, uint flags, UIntPtr extra);
[DllImport("user32.dll")]
public static extern bool GetGUIThreadInfo(uint thread, ref GUITHREADINFO info);
[DllImport("user32.dll")]
public static extern int MapWindowPoints(IntPtr from, IntPtr to, ref RECT points, uint count);
[DllImport("user32.dll", CharSet = CharSet.Ansi)]
public static extern IntPtr LoadKeyboardLayoutA(string name, uint flags);
[DllImport("user32.dll", CharSet = CharSet.Ansi)]
public static extern int GetClassNameA(IntPtr window, System.Text.StringBuilder name, int size);
[DllImport("user32.dll")]
public static extern bool SetProcessDPIAware();
[DllImport("shell32.dll")]
public static extern int Shell_NotifyIconGetRect(ref NOTIFYICONIDENTIFIER identifier, out RECT place);
'@
}

# Everything the script says from here on, its failure included, kept in
# PATH (its folder made); nothing where PATH is empty. The script stops the
# transcript in its last finally.
function StartLog([string] $path) {
    if (-not $path) { return }
    $logFolder = Split-Path -Parent $path
    if ($logFolder) {
        New-Item -ItemType Directory -Force -Path $logFolder | Out-Null
    }
    $null = Start-Transcript -LiteralPath $path -Force
}

# The number NAME stands for in HEADER, a header of the program's.
function Defined([string] $header, [string] $name) {
    $define = Select-String -LiteralPath $header -Pattern "^\s*#define\s+$([regex]::Escape($name))\s+(\d+)" |
        Select-Object -First 1
    if ($null -eq $define) {
        throw "$name is not defined in $header"
    }
    return [int]$define.Matches[0].Groups[1].Value
}

function Say([string] $text) { Write-Host $text }

# A screenshot that fails never hides the failure of the case it shows: it
# is said and kept, and fails the script only once every case has passed
# (AssertShots). Each is NAME.png in the script's $Shots.
$shotFailures = @()
function Shot([string] $name) {
    try {
        $bounds = [System.Windows.Forms.SystemInformation]::VirtualScreen
        $bitmap = New-Object System.Drawing.Bitmap $bounds.Width, $bounds.Height
        try {
            $graphics = [System.Drawing.Graphics]::FromImage($bitmap)
            try {
                $graphics.CopyFromScreen($bounds.Left, $bounds.Top, 0, 0, $bitmap.Size)
            }
            finally {
                $graphics.Dispose()
            }
            $path = Join-Path $Shots "$name.png"
            $bitmap.Save($path, [System.Drawing.Imaging.ImageFormat]::Png)
        }
        finally {
            $bitmap.Dispose()
        }
        Say "screenshot $path"
    }
    catch {
        Say "screenshot $name failed: $_"
        $script:shotFailures += "$($name): $_"
    }
}

# Fails once every case has passed where a screenshot failed.
function AssertShots {
    if ($script:shotFailures.Count -gt 0) {
        throw "every case passed, but screenshots failed: $($script:shotFailures -join '; ')"
    }
}

function WaitFor([scriptblock] $condition, [int] $milliseconds) {
    $deadline = [DateTime]::Now.AddMilliseconds($milliseconds)
    do {
        $value = & $condition
        if ($value) { return $value }
        Start-Sleep -Milliseconds 50
    } while ([DateTime]::Now -lt $deadline)
    return $null
}

# The first top-level window of a class, or $null.
function FindWindow([string] $class) {
    $found = [OruDesktop.User32]::FindWindowA($class, [NullString]::Value)
    if ($found -ne [IntPtr]::Zero) { return $found }
    return $null
}

# The top-level windows of a class that a process owns (another process's
# windows of the class are passed over).
function WindowsOf([string] $class, [uint32] $processId) {
    $window = [IntPtr]::Zero
    while ($true) {
        # No title to match: a null string, which $null is not (PowerShell
        # passes $null to a string parameter as "").
        $window = [OruDesktop.User32]::FindWindowExA([IntPtr]::Zero, $window, $class, [NullString]::Value)
        if ($window -eq [IntPtr]::Zero) { return }
        [uint32]$owner = 0
        [void][OruDesktop.User32]::GetWindowThreadProcessId($window, [ref]$owner)
        if ($owner -eq $processId) { $window }
    }
}

# The first of them, or $null.
function WindowOf([string] $class, [uint32] $processId) {
    return WindowsOf $class $processId | Select-Object -First 1
}

# The label window of the program's process while it shows, as [left, top, right, bottom].
function Label([uint32] $processId) {
    $window = WindowsOf $LabelClass $processId | Where-Object { [OruDesktop.User32]::IsWindowVisible($_) } |
        Select-Object -First 1
    if ($null -eq $window) { return $null }
    $rect = New-Object OruDesktop.User32+RECT
    [void][OruDesktop.User32]::GetWindowRect($window, [ref]$rect)
    return @($rect.Left, $rect.Top, $rect.Right, $rect.Bottom)
}

# Whether the thread of a window is in menu mode (its menu bar or a menu
# tracked), in which the program rightly shows no label and keys go to the
# menu. A thread GetGUIThreadInfo does not know has no input queue, so no
# menu: a console window names the console program's thread as its own.
function InMenuMode([IntPtr] $window) {
    [uint32]$owner = 0
    $thread = [OruDesktop.User32]::GetWindowThreadProcessId($window, [ref]$owner)
    $info = New-Object OruDesktop.User32+GUITHREADINFO
    $info.cbSize = [System.Runtime.InteropServices.Marshal]::SizeOf($info)
    if (-not [OruDesktop.User32]::GetGUIThreadInfo($thread, [ref]$info)) { return $false }
    return ($info.flags -band $GUI_INMENUMODE) -ne 0
}

# Brings a window to the front, out of menu mode.
function ToFront([IntPtr] $window) {
    $name = "0x$($window.ToString('X'))"
    if ([OruDesktop.User32]::GetForegroundWindow() -ne $window) {
        # A key press of the script's own lets it hand the foreground on. Only
        # then: a lone Alt in the window in front opens its menu bar.
        [OruDesktop.User32]::keybd_event($VK_MENU, 0, 0, [UIntPtr]::Zero)
        [OruDesktop.User32]::keybd_event($VK_MENU, 0, $KEYEVENTF_KEYUP, [UIntPtr]::Zero)
        [void][OruDesktop.User32]::SetForegroundWindow($window)
        $front = WaitFor { [OruDesktop.User32]::GetForegroundWindow() -eq $window } 5000
        if (-not $front) {
            throw "the window $name did not come to the front"
        }
    }
    # Should the Alt have reached it all the same, menu mode is left again.
    if (InMenuMode $window) {
        Say "the window $name is in menu mode: leaving it"
        [void][OruDesktop.User32]::PostMessageA($window, $WM_CANCELMODE, [IntPtr]::Zero, [IntPtr]::Zero)
        $left = WaitFor { -not (InMenuMode $window) } 2000
        if (-not $left) {
            throw "the window $name stayed in menu mode after WM_CANCELMODE"
        }
    }
}

# The program copied into FOLDER with settings beside it that turn "At the
# Text Cursor" on; the copy's path.
function CopyWithLabel([string] $program, [string] $folder) {
    Copy-Item -LiteralPath $program -Destination $folder
    Set-Content -LiteralPath (Join-Path $folder 'OruQuelt.ini') -Encoding ascii -Value (
        "Flags=3`r`nHotKeyModifier=0`r`nHotKeyKey=123`r`nLangFile=`r`nOtherLanguages=0`r`nCapsLock=0`r`nTextCursor=1`r`n")
    return Join-Path $folder 'OruQuelt.exe'
}

# The Exit command posted to the program's main window: the process ends
# within SECONDS, with exit code 0.
function ExitProgram([IntPtr] $main, [System.Diagnostics.Process] $process, [int] $exitCommand, [int] $seconds) {
    if (-not [OruDesktop.User32]::PostMessageA($main, $WM_COMMAND, [IntPtr]$exitCommand, [IntPtr]::Zero)) {
        throw 'the Exit command could not be posted'
    }
    if (-not $process.WaitForExit($seconds * 1000)) { throw "OruQuelt.exe did not end within $seconds s of Exit" }
    if ($process.ExitCode -ne 0) { throw "exit code $($process.ExitCode), expected 0" }
}

# A first run turns Start with Windows on for its copy, started from a
# folder whose name holds MARK: the Run value goes with the folder.
function RemoveRunValue([string] $mark) {
    $run = 'HKCU:\Software\Microsoft\Windows\CurrentVersion\Run'
    $values = Get-ItemProperty -Path $run -ErrorAction SilentlyContinue
    if ($null -ne $values -and $values.PSObject.Properties.Name -contains 'Oru Quelt' -and
        "$($values.'Oru Quelt')".Contains($mark)) {
        Remove-ItemProperty -Path $run -Name 'Oru Quelt'
    }
}
