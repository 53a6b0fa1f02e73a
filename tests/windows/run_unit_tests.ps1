<#
Runs each unit test program of a folder on Windows itself, one after the
other, and keeps what each prints:

    tests/windows/run_unit_tests.ps1 -Programs DIR -Logs DIR [-Source DIR] [-Minutes 2]

DIR holds the *_tests.exe programs built on Debian for Windows itself
(tools/windows_tests.sh). Each runs with --gtest_color=no in the folder of
the logs; its output goes to LOGS\<name>.txt and to the console. -Source is
the source tree (the repository's checkout), given to the programs as
ORU_SOURCE_DIR for the tests that read its files. A program that does not
end within -Minutes is stopped and counts as failed (each takes seconds; a
step that wraps this script allows the programs' count times -Minutes, and
a little more). Fails when any program fails, naming them all.
#>
param(
    [Parameter(Mandatory = $true)][string] $Programs,
    [Parameter(Mandatory = $true)][string] $Logs,
    [string] $Source = (Join-Path $PSScriptRoot '..\..'),
    [int] $Minutes = 2
)
$ErrorActionPreference = 'Stop'

$env:ORU_SOURCE_DIR = (Resolve-Path -LiteralPath $Source).Path
New-Item -ItemType Directory -Force -Path $Logs | Out-Null
$Logs = (Resolve-Path -LiteralPath $Logs).Path

$found = @(Get-ChildItem -LiteralPath $Programs -Filter '*_tests.exe' | Sort-Object Name)
if ($found.Count -eq 0) {
    throw "no *_tests.exe in $Programs"
}

$failed = @()
foreach ($program in $found) {
    $log = Join-Path $Logs ($program.BaseName + '.txt')
    $errors = Join-Path $Logs ($program.BaseName + '.stderr.txt')
    Write-Host "== $($program.Name)"
    $process = Start-Process -FilePath $program.FullName -ArgumentList '--gtest_color=no' `
        -WorkingDirectory $Logs -NoNewWindow -PassThru `
        -RedirectStandardOutput $log -RedirectStandardError $errors
    # Holding the handle keeps the exit code readable once the process has ended.
    $null = $process.Handle
    $ended = $process.WaitForExit($Minutes * 60 * 1000)
    if (-not $ended) {
        Stop-Process -Id $process.Id -Force
        $process.WaitForExit()
    }
    Get-Content -LiteralPath $log, $errors | ForEach-Object { Write-Host $_ }
    if (-not $ended) {
        Write-Host "$($program.Name) did not end within $Minutes minutes"
        $failed += $program.Name
    }
    elseif ($process.ExitCode -ne 0) {
        Write-Host "$($program.Name) ended with exit code $($process.ExitCode)"
        $failed += $program.Name
    }
}

Write-Host "$($found.Count - $failed.Count) of $($found.Count) unit test programs passed"
if ($failed.Count -gt 0) {
    throw "failed: $($failed -join ', ')"
}
