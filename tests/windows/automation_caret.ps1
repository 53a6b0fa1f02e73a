<#
The label beside a caret that only UI Automation knows, on Windows itself:
the release's OruQuelt.exe with "At the Text Cursor" on, beside the
automation target (tests/e2e/automation_target), whose painted caret its
UI Automation provider tells and nothing else; then beside Notepad's system
caret as before.

    tests/windows/automation_caret.ps1 -Program unpacked/OruQuelt-<version>/OruQuelt.exe
        -Target for-windows/tests/e2e/automation_target.exe -Shots shots [-Log automation.txt]

Cases, each kept as a screenshot in -Shots:
  beside      the label's left edge 0 to 8 px right of the caret's right edge,
              its bottom within 2 px of the caret's bottom
  moved       the same after the target moved its caret with no input
  hidden      the label gone once the target hides its caret
  notepad     the same check beside Notepad's system caret
The CI workflow's Windows jobs run it on a hosted runner's desktop session.
#>
param(
    [Parameter(Mandatory = $true)][string] $Program,
    [Parameter(Mandatory = $true)][string] $Target,
    [Parameter(Mandatory = $true)][string] $Shots,
    [string] $ResourceHeader = (Join-Path $PSScriptRoot '..\..\src\res\resource.h'),
    [int] $Seconds = 10,
    [string] $Log = ''
)
$ErrorActionPreference = 'Stop'
if ($Log) {
    $logFolder = Split-Path -Parent $Log
    if ($logFolder) {
        New-Item -ItemType Directory -Force -Path $logFolder | Out-Null
    }
    $null = Start-Transcript -LiteralPath $Log -Force
}
New-Item -ItemType Directory -Force -Path $Shots | Out-Null
$Shots = (Resolve-Path -LiteralPath $Shots).Path

$MainWindowClass = 'Oru Language Tray Window Class'
$LabelClass = 'Oru Text Cursor Window Class'
$WM_COMMAND = 0x0111
$WM_CANCELMODE = 0x001F
$WM_MOVE_CARET = 0x8001
$WM_SHOW_CARET = 0x8005
$GUI_INMENUMODE = 0x4
$NEAREST, $FARTHEST, $BOTTOMS = 0, 8, 2

Add-Type -AssemblyName System.Drawing
Add-Type -AssemblyName System.Windows.Forms
Add-Type -Namespace OruAutomation -Name User32 -MemberDefinition @'
[StructLayout(LayoutKind.Sequential)]
public struct RECT { public int Left, Top, Right, Bottom; }
[StructLayout(LayoutKind.Sequential)]
public struct GUITHREADINFO {
    public int cbSize; public int flags; public IntPtr hwndActive; public IntPtr hwndFocus;
    public IntPtr hwndCapture; public IntPtr hwndMenuOwner; public IntPtr hwndMoveSize;
    public IntPtr hwndCaret; public RECT rcCaret;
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
[DllImport("user32.dll")]
public static extern bool SetProcessDPIAware();
'@
# The script sees the screen as the program does.
[void][OruAutomation.User32]::SetProcessDPIAware()

function Say([string] $text) { Write-Host $text }

# A screenshot that fails never hides the failure of the case it shows: it
# is said and kept, and fails the script only once every case has passed.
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

function WaitFor([scriptblock] $condition, [int] $milliseconds) {
    $deadline = [DateTime]::Now.AddMilliseconds($milliseconds)
    do {
        $value = & $condition
        if ($value) { return $value }
        Start-Sleep -Milliseconds 50
    } while ([DateTime]::Now -lt $deadline)
    return $null
}

# The label window of the program's process while it shows, as [left, top, right, bottom].
function Label([uint32] $processId) {
    $window = [IntPtr]::Zero
    while ($true) {
        $window = [OruAutomation.User32]::FindWindowExA([IntPtr]::Zero, $window, $LabelClass, [NullString]::Value)
        if ($window -eq [IntPtr]::Zero) { return $null }
        [uint32]$owner = 0
        [void][OruAutomation.User32]::GetWindowThreadProcessId($window, [ref]$owner)
        if ($owner -eq $processId -and [OruAutomation.User32]::IsWindowVisible($window)) {
            $rect = New-Object OruAutomation.User32+RECT
            [void][OruAutomation.User32]::GetWindowRect($window, [ref]$rect)
            return @($rect.Left, $rect.Top, $rect.Right, $rect.Bottom)
        }
    }
}

function Beside($label, $caret) {
    if ($null -eq $label) { return $false }
    $left = $label[0] - $caret[2]
    $bottom = [Math]::Abs($label[3] - $caret[3])
    return $left -ge $NEAREST -and $left -le $FARTHEST -and $bottom -le $BOTTOMS
}

function AssertBeside([uint32] $processId, $caret, [string] $case) {
    $found = WaitFor { $p = Label $processId; if (Beside $p $caret) { ,$p } } ($Seconds * 1000)
    $seen = Label $processId
    Shot $case
    if ($null -eq $found) {
        $where = if ($seen) { $seen -join ',' } else { 'nowhere' }
        $message = "$($case): the label at $where, expected its left edge $NEAREST to $FARTHEST px right of " +
                   "the caret $($caret -join ',') and its bottom within $BOTTOMS px of its bottom"
        throw $message
    }
    Say "$($case): the label at $($found -join ',') beside the caret $($caret -join ',')"
}

# Whether the thread of a window is in menu mode (its menu bar or a menu
# tracked), in which the program rightly shows no label and keys go to the menu.
function InMenuMode([IntPtr] $window) {
    [uint32]$owner = 0
    $thread = [OruAutomation.User32]::GetWindowThreadProcessId($window, [ref]$owner)
    $info = New-Object OruAutomation.User32+GUITHREADINFO
    $info.cbSize = [System.Runtime.InteropServices.Marshal]::SizeOf($info)
    if (-not [OruAutomation.User32]::GetGUIThreadInfo($thread, [ref]$info)) {
        throw "GetGUIThreadInfo failed for the thread of window 0x$($window.ToString('X'))"
    }
    return ($info.flags -band $GUI_INMENUMODE) -ne 0
}

function ToFront([IntPtr] $window) {
    $name = "0x$($window.ToString('X'))"
    if ([OruAutomation.User32]::GetForegroundWindow() -ne $window) {
        # A key press of the script's own lets it hand the foreground on. Only
        # then: a lone Alt in the window in front opens its menu bar.
        [OruAutomation.User32]::keybd_event(0x12, 0, 0, [UIntPtr]::Zero)
        [OruAutomation.User32]::keybd_event(0x12, 0, 2, [UIntPtr]::Zero)
        [void][OruAutomation.User32]::SetForegroundWindow($window)
        $front = WaitFor { [OruAutomation.User32]::GetForegroundWindow() -eq $window } 5000
        if (-not $front) {
            throw "the window $name did not come to the front"
        }
    }
    # Should the Alt have reached it all the same, menu mode is left again.
    if (InMenuMode $window) {
        Say "the window $name is in menu mode: leaving it"
        [void][OruAutomation.User32]::PostMessageA($window, $WM_CANCELMODE, [IntPtr]::Zero, [IntPtr]::Zero)
        $left = WaitFor { -not (InMenuMode $window) } 2000
        if (-not $left) {
            throw "the window $name stayed in menu mode after WM_CANCELMODE"
        }
    }
}

# The target's caret on the screen: its client rectangle (20, 30, 2 x 18) moved by dx.
function TargetCaret([IntPtr] $window, [int] $dx) {
    $rect = New-Object OruAutomation.User32+RECT
    $rect.Left = 20 + $dx; $rect.Top = 30; $rect.Right = 22 + $dx; $rect.Bottom = 48
    [void][OruAutomation.User32]::MapWindowPoints($window, [IntPtr]::Zero, [ref]$rect, 2)
    return @($rect.Left, $rect.Top, $rect.Right, $rect.Bottom)
}

function FindWindow([string] $class) {
    $found = [OruAutomation.User32]::FindWindowA($class, [NullString]::Value)
    if ($found -ne [IntPtr]::Zero) { return $found }
    return $null
}

# The top-level window of a class that a process owns, or $null (another
# process's window of the class is passed over).
function WindowOf([string] $class, [uint32] $processId) {
    $window = [IntPtr]::Zero
    while ($true) {
        $window = [OruAutomation.User32]::FindWindowExA([IntPtr]::Zero, $window, $class, [NullString]::Value)
        if ($window -eq [IntPtr]::Zero) { return $null }
        [uint32]$owner = 0
        [void][OruAutomation.User32]::GetWindowThreadProcessId($window, [ref]$owner)
        if ($owner -eq $processId) { return $window }
    }
}

$folder = Join-Path ([System.IO.Path]::GetTempPath()) ('OruQuelt-uia-' + [System.Guid]::NewGuid().ToString('N'))
New-Item -ItemType Directory -Path $folder | Out-Null
$processes = @()
try {
    $define = Select-String -LiteralPath $ResourceHeader -Pattern '^\s*#define\s+IDM_EXIT\s+(\d+)' | Select-Object -First 1
    if ($null -eq $define) {
        throw "IDM_EXIT is not defined in $ResourceHeader"
    }
    $IDM_EXIT = [int]$define.Matches[0].Groups[1].Value

    Copy-Item -LiteralPath $Program -Destination $folder
    $exe = Join-Path $folder 'OruQuelt.exe'
    Set-Content -LiteralPath (Join-Path $folder 'OruQuelt.ini') -Encoding ascii -Value (
        "Flags=3`r`nHotKeyModifier=0`r`nHotKeyKey=123`r`nLangFile=`r`nOtherLanguages=0`r`nCapsLock=0`r`nTextCursor=1`r`n")

    # A console program: in the script's console, its lines in the job's log, no window of its own.
    $target = Start-Process -FilePath (Resolve-Path -LiteralPath $Target).Path -ArgumentList '20', '30', '2', '18' `
        -NoNewWindow -PassThru
    # Holding the handle keeps the exit code readable once the process has ended.
    $null = $target.Handle
    $processes += $target
    $handle = WaitFor { WindowOf 'Oru Automation Target Class' $target.Id } ($Seconds * 1000)
    if (-not $handle) { throw 'the automation target showed no window' }
    ToFront $handle

    $program = Start-Process -FilePath $exe -WorkingDirectory $folder -PassThru
    $null = $program.Handle
    $processes += $program
    $main = WaitFor { WindowOf $MainWindowClass $program.Id } ($Seconds * 1000)
    if (-not $main) { throw "no window of class '$MainWindowClass' of process $($program.Id) within $Seconds s" }

    AssertBeside $program.Id (TargetCaret $handle 0) 'beside'

    [void][OruAutomation.User32]::PostMessageA($handle, $WM_MOVE_CARET, [IntPtr]40, [IntPtr]0)
    AssertBeside $program.Id (TargetCaret $handle 40) 'moved'

    [void][OruAutomation.User32]::PostMessageA($handle, $WM_SHOW_CARET, [IntPtr]0, [IntPtr]0)
    $gone = WaitFor { $null -eq (Label $program.Id) } ($Seconds * 1000)
    Shot 'hidden'
    if (-not $gone) {
        $message = "hidden: the label still shows at $((Label $program.Id) -join ',') with the caret hidden"
        throw $message
    }
    Say 'hidden: no label while the caret is hidden'

    $notepad = Start-Process -FilePath 'notepad.exe' -PassThru
    $processes += $notepad
    # By its class alone: where notepad.exe hands over to the Notepad app, the
    # window belongs to another process than the one started.
    $notepadWindow = WaitFor { FindWindow 'Notepad' } ($Seconds * 1000)
    if (-not $notepadWindow) { throw 'Notepad showed no window' }
    ToFront $notepadWindow
    [System.Windows.Forms.SendKeys]::SendWait('Hello')
    $info = New-Object OruAutomation.User32+GUITHREADINFO
    $info.cbSize = [System.Runtime.InteropServices.Marshal]::SizeOf($info)
    $deadline = [DateTime]::Now.AddSeconds(5)
    while (-not ([OruAutomation.User32]::GetGUIThreadInfo(0, [ref]$info) -and $info.hwndCaret -ne [IntPtr]::Zero)) {
        if ([DateTime]::Now -gt $deadline) { throw "Notepad's thread shows no system caret" }
        Start-Sleep -Milliseconds 50
    }
    $rect = $info.rcCaret
    [void][OruAutomation.User32]::MapWindowPoints($info.hwndCaret, [IntPtr]::Zero, [ref]$rect, 2)
    AssertBeside $program.Id @($rect.Left, $rect.Top, $rect.Right, $rect.Bottom) 'notepad'

    if (-not [OruAutomation.User32]::PostMessageA($main, $WM_COMMAND, [IntPtr]$IDM_EXIT, [IntPtr]::Zero)) {
        throw 'the Exit command could not be posted'
    }
    if (-not $program.WaitForExit($Seconds * 1000)) { throw "OruQuelt.exe did not end within $Seconds s of Exit" }
    if ($program.ExitCode -ne 0) { throw "exit code $($program.ExitCode), expected 0" }
    if ($target.HasExited) { throw "the automation target ended, exit code $($target.ExitCode)" }
    if ($shotFailures.Count -gt 0) { throw "every case passed, but screenshots failed: $($shotFailures -join '; ')" }
    Say 'the caret UI Automation tells: beside it, after its move, gone when hidden; beside Notepad as before'
}
catch {
    Say "automation caret test failed: $_"
    throw
}
finally {
    foreach ($process in $processes) {
        if (-not $process.HasExited) { Stop-Process -Id $process.Id -Force -ErrorAction SilentlyContinue }
    }
    # A first run turns Start with Windows on for its copy; the Run value goes with the folder.
    $run = 'HKCU:\Software\Microsoft\Windows\CurrentVersion\Run'
    $values = Get-ItemProperty -Path $run -ErrorAction SilentlyContinue
    if ($null -ne $values -and $values.PSObject.Properties.Name -contains 'Oru Quelt' -and
        "$($values.'Oru Quelt')".Contains('OruQuelt-uia-')) {
        Remove-ItemProperty -Path $run -Name 'Oru Quelt'
    }
    Remove-Item -LiteralPath $folder -Recurse -Force -ErrorAction SilentlyContinue
    if ($Log) { $null = Stop-Transcript }
}
